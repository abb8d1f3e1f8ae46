#pragma once
// What the window's redraw asks of each page's and overlay's view. The redraw
// holds one list of these instead of a handle per view, so a new page joins
// it by implementing this and being put on the list (boundary/redraw.cpp).

namespace window {

class PageView {
public:
    // Asks the program for what the page's items read as they are made. Every
    // view asks before any follows, so a page the shell's refresh opens finds
    // its answers there.
    virtual void ask_program() {}
    // Reads the launcher's new state into the view's properties and models.
    virtual void follow_launcher() = 0;

protected:
    ~PageView() = default;
};

}  // namespace window
