#pragma once

class QImage;

// Puts a picture on the system clipboard as a bitmap, replacing what was there.
void CopyImageToClipboard(const QImage& image);
