// Bitmap resources by id (splash 322, cursor bitmaps 188, 219, 320, 321, sort arrows 250/251, ...).
//
// A bitmap is looked up, in this order, in the images registered in code (tests, or a module that
// draws its pictures), in the Qt resource ":/bitmaps/<id>.png" or ".bmp", and in the folder
// "bitmaps" beside the program ("<id>.png" or "<id>.bmp"). A missing bitmap gives a null image; its
// callers then do without it. User-interface thread only.
#pragma once

#include <QImage>

QImage vdLoadBitmapResource(int id);
// Registers (or, with a null image, removes) the picture of an id; for tests and built-in pictures.
void vdRegisterBitmapResource(int id, const QImage& image);
