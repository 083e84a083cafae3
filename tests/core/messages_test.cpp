/*
 * Checks the way from a failure to what the user sees: a code gets its system text, a caught
 * exception becomes a report of code, text, file and detail, and the report ends as a beep and a
 * message box. The functions that report or rethrow take no exception as an argument, so they are
 * called inside a catch block. ScriptedHost stands in for the screen: it records the boxes and
 * answers them from lists set beforehand, and its own rules for handing out those answers are
 * tested here too.
 */
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/host.h"
#include "tests/scripted_host.h"

namespace {

TEST(ErrorText, EveryCodeHasItsSystemText)
{
    // The last two rows are the fallback: a number without a text of its own, such as 1 or 999,
    // gets the general one.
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

    // The detail is kept apart from what(), which stays the bare system text.
    VelmoraError e(ErrFileNotFound, "RAIN.DT1");
    EXPECT_EQ(e.Code(), ErrFileNotFound);
    EXPECT_STREQ(e.what(), "File not found");
    EXPECT_EQ(e.Detail(), "RAIN.DT1");
}

// The one mapping from a failure to what is reported, for every kind of
// exception a boundary may catch.
TEST(ErrorReport, OneMappingForEveryFailure)
{
    // fail throws the exception under test; the rest is what must be reported. A null detail is
    // not compared, because the text of std::bad_alloc differs between standard libraries.
    struct Row {
        const char* name;
        std::function<void()> fail;
        int code;
        const char* file;
        const char* detail;
    };
    // A file set in the error wins over the boundary's "/given", which only fills a gap. A
    // standard exception other than std::bad_alloc keeps its what() as the detail but loses its
    // kind: std::out_of_range is reported as an illegal function call, not as a subscript error. A
    // thrown int has no text, so its detail is empty.
    const Row rows[] = {
        {"VelmoraErrorNamingItsFile",
         [] {
             // The file has to be set before the throw, which copies e.
             VelmoraError e(ErrInputPastEnd, "item at 7");
             e.SetFile("/data/A.LYT");
             throw e;
         },
         ErrInputPastEnd, "/data/A.LYT", "item at 7"},
        {"VelmoraErrorWithoutAFile", [] { throw VelmoraError(ErrTypeMismatch, "\"x\" at 3"); }, ErrTypeMismatch,
         "/given", "\"x\" at 3"},
        {"OutOfMemory", [] { throw std::bad_alloc(); }, ErrOutOfMemory, "/given", nullptr},
        {"AnyOtherException", [] { throw std::out_of_range("index 9"); }, ErrIllegalFunctionCall, "/given", "index 9"},
        {"NotAnException", [] { throw 42; }, ErrIllegalFunctionCall, "/given", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ErrorReport report;
        try {
            row.fail();
        } catch (...) {
            report = CurrentErrorReport("/given");
        }
        EXPECT_EQ(report.Code, row.code);
        EXPECT_EQ(report.Text, ErrorText(row.code));
        EXPECT_EQ(report.File, row.file);
        if (row.detail) {
            EXPECT_EQ(report.Detail, row.detail);
        }

        // A reader's boundary raises it again as the one error type, naming
        // its file unless a deeper operation named one.
        try {
            // The inner handler raises the failure again and the outer one accepts only
            // VelmoraError, so an exception that kept its old type would escape and fail the test.
            try {
                row.fail();
            } catch (...) {
                RethrowInFile("/given");
            }
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), row.code);
            EXPECT_EQ(e.File(), row.file);
        }
    }
}

// The message boxes name the file before the system text, as the command line does.
TEST(ErrorReport, MessageBoxesNameTheFileAndShowTheSystemText)
{
    ScriptedHost host;
    try {
        VelmoraError e(ErrFileNotFound);
        e.SetFile("/data/RAIN.DT1");
        throw e;
    } catch (...) {
        ReportCurrentError(host);
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "/data/RAIN.DT1: File not found");
    EXPECT_EQ(host.messages[0].flags, MbIconExclamation);
    EXPECT_EQ(host.messages[0].title, "Velmora");
    EXPECT_EQ(host.beeps, 1);
}

// Records the order of calls, which ScriptedHost does not.
class OrderHost : public ScriptedHost {
  public:
    // Beeps and boxes share one list, since two separate ones could not show which came first.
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
    // Without further arguments the box gets flags 48, the exclamation icon, and the title
    // Velmora. Flags given by the caller replace that default: the second box shows 4, not 52.
    EXPECT_EQ(ReportMessage(host, "Grid too large"), IdOk);
    host.answers = {IdNo};
    EXPECT_EQ(ReportMessage(host, "Save?", MbYesNo, "Grid"), IdNo);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"beep", "box Grid too large 48 Velmora", "beep", "box Save? 4 Grid"}));
}

TEST(ScriptedHost, AnswersQuestionsInOrderAndOkBoxesWithOk)
{
    // The answers are used from the front. The first OK box finds IdNo there and leaves it for q1,
    // the second takes IdOk, q2 takes IdCancel, and q3 finds the list empty and gets
    // defaultAnswer.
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
    // MbYesNoCancel is 3 and the icon 48, together 51.
    EXPECT_EQ(host.messages[3].flags, 51);
    EXPECT_EQ(host.LastMessage(), "q3");

    // An empty optional is a cancelled dialog. The third call finds the list used up and counts as
    // cancelled too, yet its request is still recorded.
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
