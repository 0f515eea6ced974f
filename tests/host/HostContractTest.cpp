#include "host/HostContract.h"

#include "HostFixture.h"
#include "host/ClientIdeSystem.h"

#include <gmock/gmock.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

using hosttest::HostFixture;
using platform::Log;
using platform::LogLevel;

namespace {

// The host developers' page, whose tables must say what the code does.
const char* const kDocument = TANK_RESOURCE_DIR "/../docs/host-contract.md";

struct DocRow {
    std::string method;
    std::string form;
    std::string example;
    std::set<std::string> answers; // commands: the answer methods named
    bool sent = false;             // commands: listed among those the game sends
    bool takesText = true;         // answers: false for a form of "(none)"
};

struct Document {
    std::map<std::string, DocRow> commands;
    std::map<std::string, DocRow> answers;
    std::vector<std::string> duplicates;
};

// Cells split at '|' that no backslash escapes; "\|" reads as '|'.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (line[i] == '|') {
            const auto b = cell.find_first_not_of(' ');
            const auto e = cell.find_last_not_of(' ');
            out.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return out;
}

// "`text`" is the text; "(empty)" and "(none)" are the empty text.
std::optional<std::string> code(const std::string& cell) {
    if (cell == "(empty)" || cell == "(none)") return std::string();
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`' &&
        cell.find('`', 1) == cell.size() - 1)
        return cell.substr(1, cell.size() - 2);
    return std::nullopt;
}

std::set<std::string> codeWords(const std::string& cell) {
    std::set<std::string> out;
    for (std::size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at)) {
        const std::size_t end = cell.find('`', at + 1);
        if (end == std::string::npos) break;
        out.insert(cell.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return out;
}

Document readDocument() {
    Document doc;
    std::ifstream in(kDocument);
    enum class Section { Other, Sent, Unsent, Answers } section = Section::Other;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("#")) {
            section = line == "## Commands"                       ? Section::Sent
                      : line == "### Vocabulary without a sender" ? Section::Unsent
                      : line == "## Answers"                      ? Section::Answers
                                                                  : Section::Other;
            continue;
        }
        if (section == Section::Other || !line.starts_with("|")) continue;
        const std::vector<std::string> c = cells(line);
        const auto method = c.empty() ? std::nullopt : code(c[0]);
        if (!method || method->empty() || c.size() < 4) continue; // header, rule or prose
        DocRow row;
        row.method = *method;
        row.form = code(c[1]).value_or("?" + c[1]);
        row.example = code(c[2]).value_or("?" + c[2]);
        auto& rows = section == Section::Answers ? doc.answers : doc.commands;
        if (section == Section::Answers) {
            row.takesText = c[1] != "(none)";
        } else {
            row.sent = section == Section::Sent;
            if (c.size() >= 5) row.answers = codeWords(c[4]);
        }
        if (!rows.emplace(row.method, row).second) doc.duplicates.push_back(row.method);
    }
    return doc;
}

std::set<std::string> answerSet(const HostCommand& command) {
    std::set<std::string> out;
    for (std::string_view a : command.answers)
        if (!a.empty()) out.insert(std::string(a));
    return out;
}

TEST(HostContractTest, TheDocumentListsEveryCommandWithTheCodesFormAndAnswers) {
    const Document doc = readDocument();
    ASSERT_FALSE(doc.commands.empty()) << "no command table read from " << kDocument;
    EXPECT_THAT(doc.duplicates, ::testing::IsEmpty());
    std::set<std::string> inCode;
    for (const HostCommand& command : HostContract::commands()) {
        const std::string method(command.method);
        inCode.insert(method);
        const auto it = doc.commands.find(method);
        if (it == doc.commands.end()) {
            ADD_FAILURE() << "command '" << method << "' is missing from " << kDocument;
            continue;
        }
        const DocRow& row = it->second;
        EXPECT_EQ(row.form, command.text) << method;
        EXPECT_EQ(row.sent, command.sent) << method << ": listed in the wrong table";
        EXPECT_EQ(row.answers, answerSet(command)) << method;
        EXPECT_TRUE(HostContract::fits(command.text, row.example))
            << method << ": the example '" << row.example << "' does not fit its form";
    }
    for (const auto& [method, row] : doc.commands)
        EXPECT_TRUE(inCode.contains(method))
            << "the document lists '" << method << "', which the game does not know";
}

TEST(HostContractTest, TheDocumentListsEveryAnswerWithTheCodesForm) {
    const Document doc = readDocument();
    ASSERT_FALSE(doc.answers.empty()) << "no answer table read from " << kDocument;
    std::set<std::string> inCode;
    for (const HostAnswer& answer : HostContract::answers()) {
        const std::string method(answer.method);
        inCode.insert(method);
        const auto it = doc.answers.find(method);
        if (it == doc.answers.end()) {
            ADD_FAILURE() << "answer '" << method << "' is missing from " << kDocument;
            continue;
        }
        EXPECT_EQ(it->second.form, answer.text) << method;
        EXPECT_EQ(it->second.takesText, answer.takesText) << method;
        EXPECT_TRUE(HostContract::fits(answer.text, it->second.example)) << method;
    }
    for (const auto& [method, row] : doc.answers)
        EXPECT_TRUE(inCode.contains(method))
            << "the document lists '" << method << "', which the receiver does not answer";
    // Every answer a command waits for is one the receiver takes.
    for (const HostCommand& command : HostContract::commands())
        for (const std::string& a : answerSet(command))
            EXPECT_TRUE(HostContract::answer(a)) << command.method << " waits for " << a;
}

TEST(HostContractTest, FormsMatchTheWholeText) {
    struct Case {
        const char* form;
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {"[1-4]", "2", true},
        {"[1-4]", "12", false},
        {"101|102", "1011", false}, // each alternative must cover the whole text
        {"101|102", "102", true},
        {"", "", true},
        {"", " ", false},
        {"[0-9]+_QEL_([A-Za-z0-9+/]+={0,2})?", "2_QEL_", true},
        {"[0-9]+_QEL_([A-Za-z0-9+/]+={0,2})?", "_QEL_iVBO", false},
        {R"([\s\S]*)", "多行\n文本", true},
        {R"([\s\S]+)", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostContract::fits(c.form, c.text), c.fits) << c.form << " on '" << c.text << "'";
}

class HostContractReceiverTest : public HostFixture {
protected:
    void SetUp() override {
        sent();
        Log::drain();
    }
};

// The examples are what a host developer copies: each must be read without an error.
TEST_F(HostContractReceiverTest, EveryDocumentedAnswerExampleIsTakenWithoutAnError) {
    const Document doc = readDocument();
    ASSERT_FALSE(doc.answers.empty());
    for (const auto& [method, row] : doc.answers) {
        // Park what the answer serves, so that it finds its request.
        if (method == "callMsg" || method == "callFail")
            ClientIdeSystem::Control("ADShowVideo", "Coins", true, [](bool) {});
        else if (method == "callChannel")
            ClientIdeSystem::Control("onChannelInfo", [](const ChannelObj&) {});
        else if (method == "callImgArr")
            ClientIdeSystem::Control("CustomizeImg", 2, [](platform::SpritePtr) {});
        else if (method == "callYSVal")
            ClientIdeSystem::Control("YinSiZhengCeVal", [](const std::string&) {});
        else if (method == "callAbPath")
            ClientIdeSystem::Control("onAbPath", [](const std::vector<std::string>&) {});
        Log::drain();
        host.hostCall(method, row.takesText ? std::optional(row.example) : std::nullopt);
        frame();
        for (const std::string& line : Log::peek())
            EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("has no method"))) << method;
        std::vector<std::string> errors = Log::drain(LogLevel::Error);
        // This world has no scenes to open; "jump" reaching for the start scene is the answer
        // working.
        std::erase_if(errors, [](const std::string& e) {
            return e.find("outside the build list (0 scenes)") != std::string::npos;
        });
        EXPECT_THAT(errors, ::testing::IsEmpty()) << method << " '" << row.example << "'";
    }
}

TEST_F(HostContractReceiverTest, TheReceiverTakesNoMethodOutsideTheContract) {
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, [](bool) {});
    for (const char* method : {"callmsg", "callMsg ", "OnSceneLoaded", "awake"}) {
        EXPECT_FALSE(receiver.onMessage(method, platform::MessageArg(std::string("ok")))) << method;
    }
    EXPECT_TRUE(receiver.Action) << "nothing outside the contract served the video";
    EXPECT_TRUE(receiver.onMessage("callMsg", platform::MessageArg(std::string("ok"))));
    EXPECT_FALSE(receiver.Action);
}

TEST_F(HostContractReceiverTest, ACommandOutsideTheContractIsLoggedAndStillSent) {
    ClientIdeSystem::Control("onVibrateShort");
    EXPECT_FALSE(Log::contains("not in the host contract"));
    ClientIdeSystem::Control("onVibrateShrot");
    EXPECT_TRUE(Log::contains("host command 'onVibrateShrot' is not in the host contract"));
    EXPECT_EQ(sent(), (Calls{{"onVibrateShort", ""}, {"onVibrateShrot", ""}}));
}

} // namespace
