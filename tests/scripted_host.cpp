#include "tests/scripted_host.h"

int ScriptedHost::MessageBox(const std::string& text, int flags, const std::string& title)
{
    messages.push_back({text, flags, title});
    RunWhileShown();
    // A box with only an OK button can answer nothing but OK. It takes a
    // scripted IdOk when that is next, and otherwise leaves the script for
    // the next question.
    if ((flags & 7) == MbOk) {
        if (!answers.empty() && answers.front() == IdOk)
            answers.pop_front();
        return IdOk;
    }
    if (answers.empty())
        return defaultAnswer;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedHost::ChooseFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    RunWhileShown();
    if (fileAnswers.empty())
        return std::nullopt;
    std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<FontChoice> ScriptedHost::ChooseFont(const FontChoice& current)
{
    (void)current;
    return fontAnswer;
}
