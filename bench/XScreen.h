#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

// The X screen as the end-to-end benchmarks read it, under xvfb-run: single pixels, the square
// at its centre, and keys sent to a window as a keyboard would send them.
class XScreen
{
public:
    // The four background colours the games draw on.
    static constexpr unsigned long Backgrounds[] = {0xfaa993, 0xc1e4eb, 0xfff9bc, 0xe2f088};
    // The side of the square at the centre that is read.
    static constexpr int CentreSize = 160;

    // program names the benchmark in the message when there is no display.
    explicit XScreen(const char* program)
        : display_(XOpenDisplay(nullptr))
    {
        if (!display_) {
            std::fprintf(stderr, "%s: no X display; run it under xvfb-run (see the header).\n", program);
            std::exit(1);
        }
        root_ = DefaultRootWindow(display_);
        width_ = DisplayWidth(display_, DefaultScreen(display_));
        height_ = DisplayHeight(display_, DefaultScreen(display_));
    }
    ~XScreen() { XCloseDisplay(display_); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    static bool IsBackground(unsigned long colour)
    {
        return std::find(std::begin(Backgrounds), std::end(Backgrounds), colour) != std::end(Backgrounds);
    }

    unsigned long Pixel(int x, int y)
    {
        XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }

    // The bottom left corner of a game's canvas: below any menu bar, away from the quit button.
    unsigned long Corner() { return Pixel(4, height_ - 5); }

    // The pixels of the square at the screen's centre, row by row.
    std::vector<unsigned long> Centre()
    {
        XImage* image = XGetImage(display_, root_, (width_ - CentreSize) / 2, (height_ - CentreSize) / 2, CentreSize,
                                  CentreSize, AllPlanes, ZPixmap);
        std::vector<unsigned long> pixels;
        pixels.reserve(CentreSize * CentreSize);
        for (int y = 0; y < CentreSize; ++y)
            for (int x = 0; x < CentreSize; ++x)
                pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
        return pixels;
    }

    // The share of the centre's pixels that have this colour.
    double CentreShare(unsigned long colour)
    {
        const std::vector<unsigned long> centre = Centre();
        return double(std::count(centre.begin(), centre.end(), colour)) / double(centre.size());
    }

    // Sends a key press and release to the window, as a keyboard would, with the modifiers
    // (ControlMask, ...) held.
    void SendKey(Window window, const char* keyName, unsigned int modifiers = 0)
    {
        XKeyEvent event{};
        event.display = display_;
        event.window = window;
        event.root = root_;
        event.subwindow = None;
        event.time = CurrentTime;
        event.same_screen = True;
        event.state = modifiers;
        event.keycode = XKeysymToKeycode(display_, XStringToKeysym(keyName));
        event.type = KeyPress;
        XSendEvent(display_, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&event));
        event.type = KeyRelease;
        XSendEvent(display_, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(display_);
    }

private:
    Display* display_;
    Window root_;
    int width_ = 0;
    int height_ = 0;
};
