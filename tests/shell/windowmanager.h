#pragma once
// What a window manager does to a window whose title bar's close is pressed: another client of the X server sends it
// the WM_DELETE_WINDOW message. (xcb's headers stay out of the tests, whose names they would clash with.)
#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool connected() const;
    // Sends the window the close of its title bar.
    void close(WId window);
    // Whether the X server shows the window (mapped and viewable).
    bool shows(WId window);

private:
    std::uint32_t atom(const char* name);

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_protocols = 0;
    std::uint32_t m_delete = 0;
};
