#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/host.h"
#include "tests/scripted_host.h"

namespace {

TEST(ErrorText, EveryCodeHasItsSystemText)
{
    const std::pair<int, const char*> rows[] = {
        {ErrIllegalFunctionCall, "Illegal function call"},
        {ErrOverflow, "Overflow"},
        {ErrOutOfMemory, "Out of memory"},
        {ErrSubscriptOutOfRange, "Subscript out of range"},
        {ErrDivisionByZero, "Division by zero"},
        {ErrTypeMismatch, "Type mismatch"},
        {ErrBadFileName, "Bad file name or number"},
        {ErrFileNotFound, "File not found"},
        {ErrBadFileMode, "Bad file mode"},
        {ErrFileAlreadyOpen, "File already open"},
        {ErrDeviceIO, "Device I/O error"},
        {ErrFileAlreadyExists, "File already exists"},
        {ErrBadRecordLength, "Bad record length"},
        {ErrDiskFull, "Disk full"},
        {ErrInputPastEnd, "Input past end of file"},
        {ErrBadRecordNumber, "Bad record number"},
        {ErrPermissionDenied, "Permission denied"},
        {ErrPathFileAccess, "Path/File access error"},
        {ErrPathNotFound, "Path not found"},
        {ErrInvalidPropertyValue, "Invalid property value"},
        {ErrCancel, "Cancel was selected."},
        {1, "Application-defined or object-defined error"},
        {999, "Application-defined or object-defined error"},
    };
    for (auto [code, text] : rows)
        EXPECT_EQ(ErrorText(code), text) << code;

    VelmoraError e(ErrFileNotFound, "RAIN.DT1");
    EXPECT_EQ(e.Code(), ErrFileNotFound);
    EXPECT_STREQ(e.what(), "File not found");
    EXPECT_EQ(e.Detail(), "RAIN.DT1");
}

// Records the order of calls, which ScriptedHost does not.
class OrderHost : public ScriptedHost {
  public:
    std::vector<std::string> calls;
    void Beep() override { calls.push_back("beep"); }
    int MessageBox(const std::string& text, int flags, const std::string& title) override
    {
        calls.push_back("box " + text + " " + std::to_string(flags) + " " + title);
        return ScriptedHost::MessageBox(text, flags, title);
    }
};

TEST(ReportMessage, BeepsThenShowsTheBox)
{
    OrderHost host;
    EXPECT_EQ(ReportMessage(host, "Grid too large"), IdOk);
    host.answers = {IdNo};
    EXPECT_EQ(ReportMessage(host, "Save?", MbYesNo, "Grid"), IdNo);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"beep", "box Grid too large 48 Velmora", "beep", "box Save? 4 Grid"}));
}

TEST(ScriptedHost, AnswersQuestionsInOrderAndOkBoxesWithOk)
{
    ScriptedHost host;
    host.answers = {IdNo, IdOk, IdCancel};
    host.defaultAnswer = IdYes;
    // An OK box leaves a scripted IdNo for the question that follows it.
    EXPECT_EQ(host.MessageBox("error", MbIconExclamation, kAppTitle), IdOk);
    EXPECT_EQ(host.MessageBox("q1", MbYesNo, kAppTitle), IdNo);
    // ... and takes a scripted IdOk meant for it.
    EXPECT_EQ(host.MessageBox("error", MbOk, kAppTitle), IdOk);
    EXPECT_EQ(host.MessageBox("q2", MbYesNoCancel | MbIconExclamation, kAppTitle), IdCancel);
    EXPECT_EQ(host.MessageBox("q3", MbYesNo, kAppTitle), IdYes);
    ASSERT_EQ(host.messages.size(), 5u);
    EXPECT_EQ(host.messages[3].flags, 51);
    EXPECT_EQ(host.LastMessage(), "q3");

    host.fileAnswers = {std::string("/data/A.LYT"), std::nullopt};
    FileDialogRequest request;
    request.title = "Open";
    EXPECT_EQ(host.ChooseFile(request), std::optional<std::string>("/data/A.LYT"));
    EXPECT_EQ(host.ChooseFile(request), std::nullopt);
    EXPECT_EQ(host.ChooseFile(request), std::nullopt);
    EXPECT_EQ(host.fileRequests.size(), 3u);

    {
        BusyGuard busy(host);
        EXPECT_EQ(host.busyDepth, 1);
    }
    EXPECT_EQ(host.busyDepth, 0);
}

} // namespace
