/*
 * Returns a view into the menu's own array, which must outlive it.
 */
#include "catalog/menutable.h"

#include <algorithm>

namespace km3 {

std::span<const uint16_t> FixedMenuItems(const FixedMenu& menu) {
    auto end = std::find(menu.Items.begin(), menu.Items.end(), uint16_t{0});
    return {menu.Items.begin(), end};
}

}  // namespace km3
