/*
 * Keeps the one PcState, built when Pc is first called.
 */
#include "platform/pc/pcstate.h"

namespace km3 {

PcState& Pc() {
    static PcState state;
    return state;
}

// The view points into the live buffers, while mode and cursor are copied now.
VideoView CurrentView() {
    PcState& pc = Pc();
    VideoView view;
    view.Text = pc.Text.data();
    view.Graphics = pc.Graphics.data();
    view.Mode = pc.Mode;
    view.CursorCol = pc.CursorCol;
    view.CursorRow = pc.CursorRow;
    view.CursorShape = pc.CursorShape;
    view.Border = pc.Border;
    view.GraphicsForeground = pc.GraphicsFg;
    return view;
}

}  // namespace km3
