#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

void CopyImageToClipboard(const QImage& image)
{
    // Opaque RGB: other programs paste a bitmap, not a picture with transparency.
    QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB32), QClipboard::Clipboard);
}
