// The page's side of the browser console (console.cpp): each call goes to the page
// object that page.js gives the program when it starts it.
mergeInto(LibraryManager.library, {
  km3_page_show: function (rgba, width, height, x, y, w, h) {
    Module["page"].show(HEAPU8, rgba, width, height, x, y, w, h);
  },
  km3_page_wait: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module["page"].wait(ms, wakeUp);
    });
  },
  km3_page_waiting: function () {
    Module["page"].waiting();
  },
  km3_page_beep: function (hertz) {
    Module["page"].beep(hertz);
  },
  km3_page_title: function (text) {
    Module["page"].title(UTF8ToString(text));
  },
  km3_page_copy: function (text) {
    Module["page"].copy(UTF8ToString(text));
  },
  km3_page_full_screen: function () {
    Module["page"].fullScreen();
  },
  km3_page_finished: function () {
    Module["page"].finished();
  },
});
