#include "layoutwin/window_modes.h"

namespace {

// clang-format off
constexpr std::array<ModeLook, 4> kLooks = {{
    // Start screen: the tool bar is kept in its area state, hidden.
    {.startScreen = true, .toolBar = false, .grid = false, .gridCaption = false, .scrollBars = false,
     .toolButtons = true, .toolCount = 3, .toolSetOffset = 0, .toolHelp = 1301, .drawSprinklers = true,
     .clearRole = ButtonRole::Clear, .closeRole = ButtonRole::Hidden, .buttonRow = ButtonRow::AfterDrawSprinklers,
     .coordinates = false, .anchorCaption = "&Anchor", .anchorHelp = 1301, .resultsButtons = false, .rateLine = false,
     .editMenu = true, .toolMenu = false, .fillMenu = false, .unitsMenu = true},
    // Area drawing.
    {.startScreen = false, .toolBar = true, .grid = true, .gridCaption = true, .scrollBars = true,
     .toolButtons = true, .toolCount = 3, .toolSetOffset = 0, .toolHelp = 1301, .drawSprinklers = true,
     .clearRole = ButtonRole::Clear, .closeRole = ButtonRole::Hidden, .buttonRow = ButtonRow::AfterDrawSprinklers,
     .coordinates = true, .anchorCaption = "&Anchor", .anchorHelp = 1301, .resultsButtons = false, .rateLine = false,
     .editMenu = true, .toolMenu = true, .fillMenu = false, .unitsMenu = false},
    // Heads mode.
    {.startScreen = false, .toolBar = true, .grid = true, .gridCaption = true, .scrollBars = true,
     .toolButtons = true, .toolCount = 8, .toolSetOffset = 3, .toolHelp = 1303, .drawSprinklers = false,
     .clearRole = ButtonRole::Clear, .closeRole = ButtonRole::Done, .buttonRow = ButtonRow::AfterHeadTools,
     .coordinates = true, .anchorCaption = "&Place", .anchorHelp = 1302, .resultsButtons = false, .rateLine = false,
     .editMenu = true, .toolMenu = true, .fillMenu = true, .unitsMenu = false},
    // Results view.
    {.startScreen = false, .toolBar = true, .grid = true, .gridCaption = false, .scrollBars = false,
     .toolButtons = false, .toolCount = 8, .toolSetOffset = 3, .toolHelp = 1303, .drawSprinklers = false,
     .clearRole = ButtonRole::Print, .closeRole = ButtonRole::Exit, .buttonRow = ButtonRow::Results,
     .coordinates = false, .anchorCaption = "&Place", .anchorHelp = 1302, .resultsButtons = true, .rateLine = true,
     .editMenu = false, .toolMenu = false, .fillMenu = false, .unitsMenu = false},
}};

// clang-format on

} // namespace

const ModeLook& LookOf(WindowMode mode)
{
    return kLooks[static_cast<std::size_t>(mode)];
}

const char* RoleCaption(ButtonRole role)
{
    switch (role) {
    case ButtonRole::Clear:
        return "C&lear";
    case ButtonRole::Print:
        return "&Print";
    case ButtonRole::Done:
        return "&Done";
    case ButtonRole::Exit:
        return "E&xit";
    case ButtonRole::Hidden:
        break;
    }
    return "";
}

std::optional<bool> EnabledInMode(const std::array<Avail, 4>& in, WindowMode mode)
{
    switch (in[static_cast<std::size_t>(mode)]) {
    case Avail::On:
        return true;
    case Avail::Off:
        return false;
    case Avail::Keep:
        break;
    }
    return std::nullopt;
}
