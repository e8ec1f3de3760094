#pragma once

#include <QImage>
#include <QSize>

// Pixel buffers for whole prepared pictures, used again instead of being given back to the
// system. Memory the process has not touched before is slow to fill: on a virtual machine every
// new page is a fault in the guest and again in the host, and a 1440 x 900 frame written into
// new memory takes about 13 ms where the same frame written into a kept buffer takes 0.3 ms. A
// step fills a new frame while the one before it is still on screen and lets that one go once the
// new one shows, so one kept buffer is enough.
namespace FrameBuffers {

// An image of that size and format, its pixels not yet set, over a kept buffer of its size if
// there is one, or a new one. When the image's last copy goes, its buffer is kept for the next
// picture in place of the one kept before. Callable from any thread; null if there is no memory.
QImage Take(QSize size, QImage::Format format);

} // namespace FrameBuffers
