/*
 * Holds the per-mode rules of the window as constant tables and answers questions from them.
 * kLooks has one row per mode for what is shown and captioned; kCommands has one row per command
 * with a column per mode. Both are indexed by the numeric value of WindowMode, so rows and columns
 * must keep the order start screen, area, heads, results. Nothing here changes at run time, and
 * the functions only read.
 */
#include "layoutwin/window_modes.h"

namespace {

// These names stand for the enum values in the command table, where Keep means that the mode
// doesn't decide.
constexpr Avail Off = Avail::Off;
constexpr Avail On = Avail::On;
constexpr Avail Keep = Avail::Keep;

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

//   name                 start area  heads results
constexpr CommandRow kCommands[] = {
    {"Mnu_New",          {On,   On,   On,   On}},
    {"Mnu_Open",         {On,   On,   On,   On}},
    {"Mnu_Save(0)",      {Off,  On,   On,   On}},
    {"Mnu_Save(1)",      {Off,  On,   On,   On}},
    {"Mnu_Modify(1)",    {On,   On,   On,   On}},
    {"Mnu_Edit_Layout",  {Off,  Off,  Off,  On}},
    {"Mnu_Undo",         {Off,  Keep, Keep, Off}},
    {"Mnu_Redo",         {Off,  Keep, Keep, Off}},
    {"Mnu_Data(1)",      {On,   On,   On,   On}},
    {"Mnu_Heads",        {Off,  Off,  On,   Keep}},
    {"Mnu_Grid_Size",    {Off,  On,   On,   Keep}},
    {"Mnu_Run_Time",     {Off,  On,   On,   Keep}},
    {"Mnu_Edit_Spr",     {On,   On,   On,   On}},
    {"Mnu_Study",        {On,   On,   On,   On}},
    {"Mnu_Across",       {Off,  Off,  Keep, Keep}},
    {"Mnu_Down",         {Off,  Off,  Keep, Keep}},
    {"Mnu_AandD",        {Off,  Off,  Keep, Keep}},
    {"Mnu_Deg(1)",       {On,   On,   On,   On}},
    {"Cmd_Spr",          {On,   On,   Off,  Off}},
    {"Cmd_Copy",         {Off,  Off,  Off,  On}},
    {"Cmd_Edit_Layout",  {Off,  Off,  Off,  On}},
    {"Cmd_SC",           {Off,  Off,  Off,  On}},
    {"Cmd_Distribution", {Off,  Off,  Off,  On}},
    {"Mnu_Export",       {Off,  Off,  Off,  On}},
    {"Mnu_Export_Layout", {Off,  On,   On,   On}},
    {"Mnu_Zoom_In",      {Off,  On,   On,   On}},
    {"Mnu_Zoom_Out",     {Off,  On,   On,   On}},
    {"Mnu_Actual_Size",  {Off,  On,   On,   On}},
    {"Mnu_Zoom_Fit",     {Off,  On,   On,   On}},
};
// clang-format on

} // namespace

// The reference points into the constant table, so it stays valid and callers may hold it across a
// mode change; it then still describes the old mode.
const ModeLook& LookOf(WindowMode mode)
{
    // The index isn't range-checked. Heads has the value 2 and picks the third row, so a mode
    // added to the enum needs its row at the same position, and the array sizes of 4 have to grow
    // with it.
    return kLooks[static_cast<std::size_t>(mode)];
}

const char* RoleCaption(ButtonRole role)
{
    // Without a default case, compilers that warn about unhandled enum values can point out a new
    // role that has no caption here.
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
    // Hidden ends here with an empty string rather than nullptr, so a caller can pass the result
    // on as text without a check.
    return "";
}

std::span<const CommandRow> CommandTable()
{
    // The span is a view of the static table, not a copy, and stays valid while the program runs.
    return kCommands;
}

std::optional<bool> CommandEnabled(const CommandRow& row, WindowMode mode)
{
    // The mode picks the column. For Mnu_Undo, {Off, Keep, Keep, Off}, the start screen and the
    // results view give false, while area and heads mode give nullopt.
    switch (row.in[static_cast<std::size_t>(mode)]) {
    case Avail::On:
        return true;
    case Avail::Off:
        return false;
    case Avail::Keep:
        break;
    }
    // Not the same as false: the caller has to leave the command's present state alone. Treating
    // it as false would turn Undo off on entering area mode even with steps to take back.
    return std::nullopt;
}
