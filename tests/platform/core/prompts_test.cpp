#include "platform/core/prompts.h"

#include <gtest/gtest.h>

#include "platform/core/scripted_prompts.h"

namespace {

using namespace winsys;

TEST(Prompts, ScriptedBoxesAnswerFromTheQueueThenWithTheDefault) {
    ScopedScriptedPrompts scripted;
    // One answer is queued for three boxes. The second box falls back on its second button, No,
    // and the third on OK.
    scripted->answerNext(IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Varnolt", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Overwrite?", "Varnolt", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Done", "Varnolt", MB_OK), IDOK);
    MessageBeep(MB_ICONEXCLAMATION);

    ASSERT_EQ(scripted->boxes().size(), 3u);
    EXPECT_EQ(scripted->boxes()[0].text, "Save changes?");
    EXPECT_EQ(scripted->boxes()[0].caption, "Varnolt");
    EXPECT_EQ(scripted->boxes()[0].type & MB_ICONMASK, MB_ICONQUESTION);
    EXPECT_EQ(scripted->beeps(), std::vector<UINT>{MB_ICONEXCLAMATION});
}

TEST(Prompts, DefaultButtons) {
    // The default button counts in the order of the type's name: the third of Yes, No, Cancel is
    // Cancel.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                 {MB_YESNOCANCEL, IDYES},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                 {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                 {MB_RETRYCANCEL, IDRETRY}};
    for (const auto& c : cases)
        EXPECT_EQ(defaultButton(c.type), c.answer) << c.type;
}

TEST(Prompts, ProgressCancelsAtTheNthStepAndTheTableIsRestored) {
    PromptTable* before = &prompts();
    {
        ScopedScriptedPrompts scripted;
        scripted->cancelProgressAt(3);
        auto progress = prompts().beginProgress({10, 1, "File Save Progress", "Saving", nullptr});
        ASSERT_TRUE(progress);
        EXPECT_FALSE(progress->increment(1));
        EXPECT_FALSE(progress->increment(1));
        // A true result means cancelled, here at the third step as set above.
        EXPECT_TRUE(progress->increment(1));
        // Destroying the progress object ends the run, which `ended` records.
        progress.reset();
        const auto& run = scripted->progressRuns().at(0);
        EXPECT_EQ(run.caption, "File Save Progress");
        // The cancelled step is counted too.
        EXPECT_EQ(run.done, 3);
        EXPECT_TRUE(run.ended);
    }
    EXPECT_EQ(&prompts(), before);
}

} // namespace
