#pragma once
// What every frame of the engine needs around it, whatever it is drawn on:
// the GL state the engine takes for granted, the overlay text, and reading
// the drawn pixels back. Works in the OpenGL context current in this thread.
#include <QImage>
#include <QString>

class QPaintDevice;

namespace vrml {

class FrameSource;

// Draws one frame of browser into the bound framebuffer; its overlay text
// goes on top through overlay when given.
void drawBrowserFrame(FrameSource& browser, QPaintDevice* overlay);

// Paints the browser's overlay text over what device shows.
void paintOverlay(QPaintDevice& device, const QString& text);

// The pixels of the bound framebuffer, top row first, opaque.
QImage readFramePixels(int width, int height, bool framebufferHasAlpha);

}  // namespace vrml
