// The background protocol: requests coalesce into at most one further pass, the error list shows only
// the hint of the pass at which the thread comes to rest, completion only ever sees whole spaces, and
// the owner can be destroyed while a pass runs. A fake main thread decides when the check thread's
// calls run. Built on its own so that it can also run under ThreadSanitizer.

#include "FakeMainThread.h"
#include "TestClasses.h"
#include "base/UCp1252.h"
#include "base/UCriticalSections.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace qor;
using namespace qor::test;
using namespace std::chrono_literals;

namespace {

class SyntaxcheckProtocol : public ::testing::Test {
protected:
    SyntaxcheckProtocol() {
        errors_.ListBoxHook = [this](const std::vector<TErrorListLine>&) {
            EXPECT_EQ(std::this_thread::get_id(), mainThreadId_) << "the list box is the main thread's";
            ++redraws_;
        };
        check_ = std::make_unique<TSyntaxcheck>(text_, errors_, main_.Dispatcher(),
                                                std::make_unique<TTestClasses>());
    }
    ~SyntaxcheckProtocol() override {
        if (check_) {
            EXPECT_TRUE(main_.ServeUntil([&] { return check_->Idle(); }));
        }
    }

    // One edit: the whole text is replaced under one hold of the lines, as the editor does.
    void SetProgram(const std::vector<std::string>& utf8Lines) {
        TLock lines(LinesLock());
        while (text_.Count() > 0)
            text_.Delete(0);
        for (const auto& line : utf8Lines)
            text_.Add(Utf8ToCp1252(line));
    }
    bool WaitUntilIdle() {
        return main_.ServeUntil([&] { return check_->Idle(); });
    }
    // Spins (without serving calls) until the thread has started that many passes.
    bool WaitForPasses(std::int64_t passes) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (check_->Passes() < passes)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::yield();
        return true;
    }
    std::vector<std::string> Hints() const {
        std::vector<std::string> lines;
        for (const TFehler& record : errors_.Items())
            lines.push_back(Cp1252ToUtf8(ErrorLineText(record)));
        return lines;
    }
    // Whether the published space knows the name; nullopt before the first pass has ended.
    std::optional<bool> PublishedKnows(std::string_view name) {
        TLock lock(DeclarationsLock());
        const TVarSpace* space = check_->PublishedSpace();
        if (space == nullptr) return std::nullopt;
        return space->Lookup(name) != nullptr;
    }

    const std::thread::id mainThreadId_ = std::this_thread::get_id();
    TFakeMainThread main_;
    TFehlerVerwaltung errors_;
    TTextModel text_;
    std::atomic<int> redraws_{0};
    std::unique_ptr<TSyntaxcheck> check_;
};

std::vector<std::string> Declarations(std::string_view prefix, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(std::string(prefix) + std::to_string(i) + ": Integer");
    return lines;
}

} // namespace

TEST_F(SyntaxcheckProtocol, RequestsDuringAPassCostOneMorePass) {
    for (const int requests : {1, 10}) {
        SCOPED_TRACE(requests);
        SetProgram({"x: Integer", "x := 1"});
        const std::int64_t before = check_->Passes();
        {
            // Holding the lines keeps the first pass at its start, after it took the request.
            TLock lines(LinesLock());
            check_->RequestCheck();
            ASSERT_TRUE(WaitForPasses(before + 1));
            for (int i = 0; i < requests; ++i)
                check_->RequestCheck();
        }
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(check_->Passes(), before + 2);
    }
    EXPECT_EQ(redraws_, 2) << "the list is redrawn once per rest, not per pass";
}

TEST_F(SyntaxcheckProtocol, HintOfTheRestIsShownAndReplacedAtTheNextRest) {
    errors_.Add(std::make_unique<TFehler>(3, "Division durch Null", KindLaufzeitfehler, 4));
    SetProgram({"x: Integer", "x := 1.5"});
    check_->RequestCheck();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Laufzeitfehler: (Z.3 Sp.4)    Division durch Null",
                                                 "Tipp: (Z.1 Sp.9)    Typ Integer erwartet"}));
    EXPECT_EQ(main_.Served(), 2) << "the hint's place and the redraw run on the main thread";

    text_.SetText(1, "x := 2");
    check_->RequestCheck();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Laufzeitfehler: (Z.3 Sp.4)    Division durch Null"}));
    EXPECT_EQ(redraws_, 2);
}

TEST_F(SyntaxcheckProtocol, ErrorFixedBeforeTheThreadRestsIsNeverShown) {
    SetProgram({"x: Integer", "x := 1.5"});
    check_->RequestCheck();
    // The first pass found the error and waits for the main thread to place it.
    ASSERT_TRUE(main_.WaitForPendingCall());
    text_.SetText(1, "x := 2");
    check_->RequestCheck();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(check_->Passes(), 2);
    EXPECT_TRUE(Hints().empty());
    EXPECT_EQ(redraws_, 1);
}

TEST_F(SyntaxcheckProtocol, RequestWhilePublishingLeadsToOneMorePass) {
    SetProgram({"x: Integer"});
    check_->RequestCheck();
    // A clean pass calls the main thread only to redraw the list, at its rest.
    ASSERT_TRUE(main_.WaitForPendingCall());
    EXPECT_EQ(check_->Passes(), 1);
    SetProgram({"x: Integer", "x := 'a'"});
    check_->RequestCheck();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(check_->Passes(), 2);
    EXPECT_EQ(redraws_, 2);
    EXPECT_EQ(Hints(), (std::vector<std::string>{"Tipp: (Z.1 Sp.9)    Typ Integer erwartet"}));
}

TEST_F(SyntaxcheckProtocol, CompletionSeesThePreviousSpaceDuringAPass) {
    EXPECT_EQ(PublishedKnows("a1"), std::nullopt);
    EXPECT_FALSE(check_->NeedsDefaultWindow());
    SetProgram({"a1: Integer"});
    check_->RequestCheck();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(PublishedKnows("a1"), true);

    // The second pass stops at its error, waiting for the main thread; its space is half built.
    SetProgram({"b1: Integer", "b1 := 1.5", "b2: Integer"});
    check_->RequestCheck();
    ASSERT_TRUE(main_.WaitForPendingCall());
    EXPECT_EQ(PublishedKnows("a1"), true);
    EXPECT_EQ(PublishedKnows("b1"), false);
    ASSERT_TRUE(WaitUntilIdle());
    // A pass that failed still hands over what it declared up to the error.
    EXPECT_EQ(PublishedKnows("a1"), false);
    EXPECT_EQ(PublishedKnows("b1"), true);
    EXPECT_EQ(PublishedKnows("b2"), false);
}

TEST_F(SyntaxcheckProtocol, CompletionNeverSeesAHalfBuiltSpaceWhileEditing) {
    const auto a = Declarations("a", 150);
    const auto b = Declarations("b", 150);
    int looks = 0;
    for (int edit = 0; edit < 40; ++edit) {
        SetProgram(edit % 2 == 0 ? a : b);
        check_->RequestCheck();
        const auto until = std::chrono::steady_clock::now() + 2ms;
        while (std::chrono::steady_clock::now() < until) {
            main_.ServePending();
            TLock lock(DeclarationsLock());
            const TVarSpace* space = check_->PublishedSpace();
            if (space == nullptr) continue;
            ++looks;
            const bool isA = space->Lookup("a1") != nullptr;
            const bool whole =
                isA ? space->Lookup("a150") != nullptr : space->Lookup("b1") && space->Lookup("b150");
            ASSERT_TRUE(whole) << "a space from the middle of a pass";
        }
    }
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_GT(looks, 0);
    EXPECT_EQ(PublishedKnows("b150"), true) << "the last edit's space is the one left";
    EXPECT_LE(check_->Passes(), 80);
}

TEST_F(SyntaxcheckProtocol, DefaultWindowFlagFollowsEveryHandOver) {
    const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
        {{"k: KREIS"}, true}, {{"k: KREIS", "w: FENSTER"}, false},          {{"f, g: FARBE"}, false},
        {{"f: FIGUR"}, true}, {{"methode m(var k: KREIS)", "ende"}, false},
    };
    for (const auto& [program, needed] : cases) {
        SetProgram(program);
        check_->RequestCheck();
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(check_->NeedsDefaultWindow(), needed) << program.front();
    }
}

namespace {
// Destroys the check on a stand-in main thread; false when that does not end within the timeout.
bool DestroysInTime(std::unique_ptr<TSyntaxcheck>& check, std::chrono::milliseconds timeout = 10s) {
    auto done = std::async(std::launch::async, [&check] { check.reset(); });
    if (done.wait_for(timeout) == std::future_status::ready) return true;
    ADD_FAILURE() << "destruction hangs";
    std::abort(); // nothing can end a hung thread; stop here rather than hang the test run
}
} // namespace

TEST_F(SyntaxcheckProtocol, DestructionWhileTheThreadWaitsForTheMainThread) {
    SetProgram({"x: Integer", "x := 1.5"});
    check_->RequestCheck();
    ASSERT_TRUE(main_.WaitForPendingCall());
    EXPECT_TRUE(DestroysInTime(check_));
    EXPECT_TRUE(Hints().empty()) << "a window that closes shows no new hint";
    EXPECT_EQ(redraws_, 0);
}

TEST_F(SyntaxcheckProtocol, DestructionDuringALongPass) {
    std::vector<std::string> program = Declarations("v", 20);
    for (int i = 0; i < 20000; ++i)
        program.push_back("wenn v1 < " + std::to_string(i) + " dann v2 := v3 + 1 *wenn");
    SetProgram(program);
    check_->RequestCheck();
    ASSERT_TRUE(WaitForPasses(1));
    check_->RequestCheck();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(DestroysInTime(check_));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(SyntaxcheckProtocol, DestructionWithoutAnyPass) {
    EXPECT_TRUE(DestroysInTime(check_));
}
