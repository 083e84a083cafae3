#include "layoutwin/tool_pictures.h"

#include <array>

#include <QString>

// The resources live in velmora_ui, a static library: naming their initialiser
// here keeps the linker from leaving them out of the program.
static void LoadWindowPictures()
{
    Q_INIT_RESOURCE(window_pictures);
}

namespace {

// The file of each tool's picture, in the order of the Tool menu.
constexpr std::array<const char*, kToolPictureCount> kToolFiles = {
    "bordered-polygon", "polygon", "non-filled-polygon", "quarter",    "half",
    "three-quarter",    "full",    "half-strip",         "full-strip", "eraser",
    "pointer",
};

QPixmap Picture(const QString& name)
{
    static const bool loaded = (LoadWindowPictures(), true);
    (void)loaded;
    return QPixmap(QStringLiteral(":/pictures/") + name + QStringLiteral(".png"));
}

} // namespace

QPixmap ToolPicture(int tool, bool pressed)
{
    if (tool < 0 || tool >= kToolPictureCount)
        return QPixmap();
    return Picture(QString::fromLatin1(kToolFiles[static_cast<std::size_t>(tool)]) +
                   (pressed ? QStringLiteral("-pressed") : QString()));
}

QPixmap StartLogoPicture()
{
    return Picture(QStringLiteral("start-logo"));
}

QPixmap StartLayoutPicture()
{
    return Picture(QStringLiteral("start-layout"));
}
