// What window_check asks of the X server, in a file of its own away from the X
// headers' macros: a window closed as a desktop's close button does, the clipboard.

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int CloseWindow(const std::string& window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_check: no X display\n");
        return 2;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(window));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}

// What the clipboard holds, as UTF-8 text, asked of its owner as any program asks;
// empty after two seconds without an answer.
std::string ClipboardText() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "";
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom property = XInternAtom(display, "KM3_CLIPBOARD", False);
    XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
    XFlush(display);
    std::string text;
    for (int tries = 0; tries < 200; ++tries) {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            if (event.xselection.property != None) {
                Atom type;
                int format;
                unsigned long count, left;
                unsigned char* data = nullptr;
                XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                                   &count, &left, &data);
                if (data != nullptr) {
                    text.assign(reinterpret_cast<char*>(data), count);
                    XFree(data);
                }
            }
            break;
        }
        usleep(10000);
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}
