// The real program under a user's keys and clicks: the frame, its message loop, its dialogs and
// the message boxes they show, driven through Qt's window-system input rather than by calling
// procedures.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "main/dialogs/account_dialog.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/program_state.h"
#include "main/reports/trends_dialog.h"
#include "main/shell/application.h"
#include "main/shell/shell_state.h"
#include "platform/qt/window_system.h"
#include "shell_test_support.h"
#include "user_driver.h"

namespace {

namespace fs = std::filesystem;

class UserInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::qt::ensureApplication();
        resetProgram();
        // Nothing an earlier run left in the queue (its quit above all) reaches this one.
        winsys::MSG stale;
        while (winsys::PeekMessage(&stale, nullptr, 0, 0, winsys::PM_REMOVE)) {
        }
    }

    // Runs the program as its `main` does, while `user` works it; the program must end by the
    // user's own Exit.
    void run(UserDriver& user, const std::string& commandLine = {}) {
        VarnoltMain(commandLine, winsys::SW_SHOWNORMAL);
        EXPECT_EQ(user.stuckAt(), "") << "the program stopped answering";
        EXPECT_TRUE(user.finished());
    }

    static bool frameActive() { return UserDriver::activeTitleStarts("Varnolt"); }

    // Opens a frame menu with Alt and its letter, then the item with its letter.
    static void menu(UserDriver& user, char popup, char item) {
        menuPath(user, std::string{popup, item});
    }
    // Alt and the first letter, then each further letter in the menu that opens.
    static void menuPath(UserDriver& user, const std::string& letters) {
        user.then(std::string("frame, for menu ") + letters, frameActive, [letters] {
            UserDriver::press(Qt::Key_A + (letters[0] - 'A'), Qt::AltModifier);
        });
        for (std::size_t i = 1; i < letters.size(); ++i) {
            const char letter = letters[i];
            user.then(std::string("menu open, for ") + letter, UserDriver::menuOpen,
                      [letter] { UserDriver::press(Qt::Key_A + (letter - 'A')); });
        }
    }

    // File, Exit; a question about saving is answered No.
    static void exitProgram(UserDriver& user) { menu(user, 'F', 'X'); }

    // A copy of the sample budget, so that the program may save it.
    std::string sampleCopy() {
        const char* data = std::getenv("VARNOLT_TEST_DATA");
        const fs::path sample =
            fs::path(data ? data : "tests/data") / "../../samples/household.bgt";
        dir_ = fs::temp_directory_path() / ("varnolt-user-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path copy = dir_ / "household.bgt";
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }
    void TearDown() override {
        std::error_code ignored;
        if (!dir_.empty())
            fs::remove_all(dir_, ignored);
    }

    static QWidget* widgetOf(winsys::HWND hwnd) {
        winsys::qt::Window* w = winsys::qt::find(hwnd);
        return w ? (w->control ? w->control->widget() : w->outer.data()) : nullptr;
    }

    ScopedWinIni ini_{"[Varnolt]\nToolbar=YES\nAutoReport=YES\n"};
    fs::path dir_;
};

enum class Close { Enter, Escape, Button, CloseBox };

struct BoxCase {
    const char* name;
    // The menu letters that open the dialog; empty for Ctrl+N.
    const char* menu;
    const char* dialog;
    // Typed into the dialog's first field before Enter; null to leave it as it opens.
    const char* typed;
    const char* message;
    Close close;
};

class ValidationMessageTest : public UserInputTest,
                              public ::testing::WithParamInterface<BoxCase> {};

// A dialog's validation message closes as the user closes it, and leaves its dialog working:
// the dialog answers Esc afterwards, and the program still exits through its menu.
TEST_P(ValidationMessageTest, ClosesAndLeavesItsDialogUsable) {
    const BoxCase& c = GetParam();
    const QString dialog = QString::fromLatin1(c.dialog);
    const QString message = QString::fromLatin1(c.message);
    UserDriver user;
    if (*c.menu)
        menuPath(user, c.menu);
    else
        user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_N, Qt::ControlModifier); });
    user.then(
            "the dialog", [dialog] { return UserDriver::activeTitle(dialog); },
            [c] {
                if (c.typed)
                    UserDriver::type(QString::fromLatin1(c.typed));
                UserDriver::press(Qt::Key_Return);
            })
        .then(
            "the message", [message] { return UserDriver::messageBoxSays(message); },
            [c] {
                switch (c.close) {
                case Close::Enter:
                    UserDriver::press(Qt::Key_Return);
                    break;
                case Close::Escape:
                    UserDriver::press(Qt::Key_Escape);
                    break;
                case Close::Button:
                    UserDriver::click("OK");
                    break;
                case Close::CloseBox:
                    UserDriver::closeBox();
                    break;
                }
            })
        .then(
            "the dialog again", [dialog] { return UserDriver::activeTitle(dialog); },
            [] {
                // A dialog's frame offers neither minimize nor maximize.
                const Qt::WindowFlags flags = UserDriver::activeWindow()->windowFlags();
                EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
                EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
                UserDriver::press(Qt::Key_Escape);
            });
    exitProgram(user);
    run(user, sampleCopy());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ValidationMessageTest,
    ::testing::Values(BoxCase{"AccountEnter", "AN", "Define Account", nullptr,
                              "Account Name Missing", Close::Enter},
                      BoxCase{"AccountEscape", "AN", "Define Account", nullptr,
                              "Account Name Missing", Close::Escape},
                      BoxCase{"AccountButton", "AN", "Define Account", nullptr,
                              "Account Name Missing", Close::Button},
                      BoxCase{"AccountCloseBox", "AN", "Define Account", nullptr,
                              "Account Name Missing", Close::CloseBox},
                      BoxCase{"CategoryEnter", "CN", "Define Simple Category", nullptr,
                              "Category Name Missing", Close::Enter},
                      BoxCase{"CategoryEscape", "CN", "Define Simple Category", nullptr,
                              "Category Name Missing", Close::Escape},
                      BoxCase{"TransactionEnter", "", "Define Transaction", nullptr,
                              "Account Not Selected", Close::Enter},
                      BoxCase{"TransactionEscape", "", "Define Transaction", nullptr,
                              "Account Not Selected", Close::Escape},
                      BoxCase{"FutureEnter", "TFN", "Define Future Transaction", nullptr,
                              "Account Not Selected", Close::Enter},
                      BoxCase{"FutureEscape", "TFN", "Define Future Transaction", nullptr,
                              "Account Not Selected", Close::Escape},
                      BoxCase{"ConsolidationEnter", "TC", "Transaction Consolidation", "13/45/99",
                              "Invalid Date", Close::Enter},
                      BoxCase{"ConsolidationEscape", "TC", "Transaction Consolidation", "13/45/99",
                              "Invalid Date", Close::Escape},
                      BoxCase{"ExportEnter", "FE", "Specify Date Range for Export", "13/45/99",
                              "Invalid Start Date", Close::Enter}),
    [](const ::testing::TestParamInfo<BoxCase>& tested) { return std::string(tested.param.name); });

TEST_F(UserInputTest, FutureTransactionOnTodayIsRefusedAndTheDialogStaysUsable) {
    UserDriver user;
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_T, Qt::AltModifier); })
        .then("transaction menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_F); })
        .then("future menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_N); })
        .then(
            "future dialog", [] { return UserDriver::activeTitle("Define Future Transaction"); },
            [] {
                // Today's date stays in its field; only the account list is filled in.
                UserDriver::press(Qt::Key_Return);
            })
        .then(
            "a refusal", [] { return UserDriver::messageBox() != nullptr; },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "future dialog again",
            [] { return UserDriver::activeTitle("Define Future Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user, sampleCopy());
}

// The frame's clock goes on while a dialog's message box waits for the user.
TEST_F(UserInputTest, TheClockRunsUnderAMessageBoxOverADialog) {
    static std::string shownTime;
    const auto clock = [] {
        char text[32] = {};
        winsys::GetDlgItemText(shell().statusLine, 3, text, sizeof text);
        return std::string(text);
    };
    UserDriver user;
    menu(user, 'A', 'N');
    user.then(
            "account dialog", [] { return UserDriver::activeTitle("Define Account"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "its message", [] { return UserDriver::messageBoxSays("Account Name Missing"); },
            [clock] { shownTime = clock(); })
        .then(
            "the clock moving on", [clock] { return clock() != shownTime; },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "account dialog again", [] { return UserDriver::activeTitle("Define Account"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user);
}

// Keys typed faster than the program takes them arrive in the order typed, those the program
// has no key code for ("." and "/") included.
TEST_F(UserInputTest, QuicklyTypedTextArrivesInOrder) {
    static std::string typed;
    UserDriver user;
    menu(user, 'A', 'N');
    user.then(
            "account dialog", [] { return UserDriver::activeTitle("Define Account"); },
            [] {
                // The name field has the focus; the whole text at once.
                UserDriver::type("1/2.75");
            })
        .then(
            "the text typed",
            [] {
                char text[32] = {};
                winsys::GetDlgItemText(winsys::GetActiveWindow(), account_ids::kName, text,
                                       sizeof text);
                typed = text;
                return typed.size() >= 6;
            },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user);
    EXPECT_EQ(typed, "1/2.75") << "field held " << typed;
}

// Reports, Clipboard works on the report window that opens maximized at start-up.
TEST_F(UserInputTest, MaximizedReportWindowCopiesToTheClipboard) {
    QGuiApplication::clipboard()->clear();
    UserDriver user;
    menu(user, 'R', 'L');
    user.then(
        "the copy", [] { return !QGuiApplication::clipboard()->text().isEmpty(); }, [] {});
    exitProgram(user);
    run(user, sampleCopy());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("Checking"));
}

// The wheel scrolls a report window as its scroll bar does.
TEST_F(UserInputTest, MouseWheelScrollsTheReportWindow) {
    UserDriver user;
    QPointer<QScrollBar> bar;
    user.then("frame with its report", frameActive,
              [] { UserDriver::activeWindow()->resize(420, 200); })
        .then(
            "a report taller than its window",
            [&bar] {
                for (QScrollBar* b : UserDriver::activeWindow()->findChildren<QScrollBar*>())
                    if (b->isVisible() && b->orientation() == Qt::Vertical && b->maximum() > 0)
                        bar = b;
                return bar != nullptr;
            },
            [&bar] {
                QWidget* surface = nullptr;
                for (QWidget* w : bar->parentWidget()->findChildren<QWidget*>())
                    if (dynamic_cast<winsys::qt::WinWidget*>(w) && w->isVisible())
                        surface = w;
                ASSERT_NE(surface, nullptr);
                UserDriver::wheel(surface, -1);
            })
        .then(
            "scrolled down", [&bar] { return bar && bar->value() == std::min(3, bar->maximum()); },
            [&bar] {
                for (QWidget* w : bar->parentWidget()->findChildren<QWidget*>())
                    if (dynamic_cast<winsys::qt::WinWidget*>(w) && w->isVisible())
                        UserDriver::wheel(w, 1);
            })
        .then(
            "scrolled back", [&bar] { return bar && bar->value() == 0; }, [] {});
    exitProgram(user);
    run(user, sampleCopy());
}

// On Windows the push button with the focus is the default one: Enter presses it, and it is
// drawn so.
TEST_F(UserInputTest, EnterPressesTheButtonDrawnAsDefault) {
    using trans_ids::kNote;
    UserDriver user;
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_N, Qt::ControlModifier); })
        .then(
            "transaction dialog", [] { return UserDriver::activeTitle("Define Transaction"); },
            [this] {
                const winsys::HWND dialog = winsys::GetActiveWindow();
                EXPECT_TRUE(UserDriver::clickControl(winsys::GetDlgItem(dialog, kNote)));
            })
        .then(
            "note dialog", [] { return UserDriver::activeTitle("Attach Note to Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "transaction dialog again",
            [] { return UserDriver::activeTitle("Define Transaction"); },
            [this] {
                const winsys::HWND dialog = winsys::GetActiveWindow();
                auto* note =
                    qobject_cast<QPushButton*>(widgetOf(winsys::GetDlgItem(dialog, kNote)));
                auto* ok =
                    qobject_cast<QPushButton*>(widgetOf(winsys::GetDlgItem(dialog, winsys::IDOK)));
                ASSERT_TRUE(note && ok);
                EXPECT_TRUE(note->isDefault());
                EXPECT_FALSE(ok->isDefault());
                UserDriver::press(Qt::Key_Return);
            })
        .then(
            "note dialog by Enter",
            [] { return UserDriver::activeTitle("Attach Note to Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "transaction dialog, to close",
            [] { return UserDriver::activeTitle("Define Transaction"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user);
}

// A dialog opened from the toolbar and closed with Esc leaves the keyboard to the frame.
TEST_F(UserInputTest, CtrlNWorksAfterAToolbarDialogIsClosedWithEsc) {
    constexpr int kNewTransactionButton = 7;
    UserDriver user;
    for (int round = 0; round < 2; ++round) {
        user.then("frame", frameActive,
                  [] {
                      EXPECT_TRUE(UserDriver::clickControl(
                          winsys::GetDlgItem(shell().toolbar, kNewTransactionButton)));
                  })
            .then(
                "dialog from the toolbar",
                [] { return UserDriver::activeTitle("Define Transaction"); },
                [] { UserDriver::press(Qt::Key_Escape); })
            .then("frame again", frameActive,
                  [] { UserDriver::press(Qt::Key_N, Qt::ControlModifier); })
            .then(
                "dialog from Ctrl+N", [] { return UserDriver::activeTitle("Define Transaction"); },
                [] { UserDriver::press(Qt::Key_Escape); });
    }
    exitProgram(user);
    run(user);
}

// File, Fonts and Save As are Qt's own dialogs nested in the program's loop: Esc closes them
// whole, and their file filters are ones Qt reads without complaint.
TEST_F(UserInputTest, CommonDialogsCloseWithEscAndTheProgramGoesOn) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    UserDriver user;
    menu(user, 'F', 'F');
    user.then(
        "font dialog", [] { return UserDriver::activeTitle("Font"); },
        [] { UserDriver::press(Qt::Key_Escape); });
    menu(user, 'F', 'A');
    user.then(
        "save as", [] { return qobject_cast<QFileDialog*>(UserDriver::activeWindow()) != nullptr; },
        [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user, sampleCopy());
    qInstallMessageHandler(previous);
    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains("QRegularExpression")) << warning.toStdString();
}

TEST_F(UserInputTest, AboutShowsTheProgramIconAndClosesWithEnter) {
    UserDriver user;
    menu(user, 'H', 'A');
    user.then(
        "about box",
        [] {
            QWidget* top = UserDriver::activeWindow();
            return top && top->findChild<QLabel*>() && top->windowTitle().isEmpty();
        },
        [] {
            bool icon = false;
            for (QLabel* label : UserDriver::activeWindow()->findChildren<QLabel*>()) {
                EXPECT_FALSE(label->text().startsWith("A_VAR"));
                icon = icon || !label->pixmap().isNull();
            }
            EXPECT_TRUE(icon);
            UserDriver::press(Qt::Key_Return);
        });
    exitProgram(user);
    run(user);
}

TEST_F(UserInputTest, HelpWindowOpensWholeOnTheScreen) {
    UserDriver user;
    menu(user, 'H', 'N');
    user.then(
        "help window",
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle().contains("Help"))
                    return true;
            return false;
        },
        [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || !w->windowTitle().contains("Help"))
                    continue;
                const QRect screen = w->screen()->availableGeometry();
                EXPECT_TRUE(screen.contains(w->frameGeometry()))
                    << w->frameGeometry().x() << "," << w->frameGeometry().y();
                w->close();
            }
            // The window manager gives the frame the keyboard back.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle().startsWith("Varnolt"))
                    w->activateWindow();
        });
    exitProgram(user);
    run(user);
}

} // namespace

namespace {

// Reports, Trends with an end month before the start: the refusal closes with Enter, the
// dialog stays for a correction, and Esc leaves it.
TEST_F(UserInputTest, TrendsDialogRefusesAnEndBeforeTheStart) {
    UserDriver user;
    // "T&rends..." shares its letter with "&Recall...": the letter marks the first, Enter runs it.
    user.then("frame, for the Reports menu", frameActive,
              [] { UserDriver::press(Qt::Key_R, Qt::AltModifier); })
        .then("the Reports menu", UserDriver::menuOpen,
              [] {
                  UserDriver::press(Qt::Key_R);
                  UserDriver::press(Qt::Key_Return);
              })
        .then(
            "the trends dialog",
            [] { return UserDriver::activeTitle("Create Expense Trends Report"); },
            [] {
                // The end month's down button, seven times: the end falls before the start
                // of the six months the dialog begins with.
                for (int i = 0; i < 7; ++i)
                    UserDriver::clickControl(winsys::GetDlgItem(newestTrendsDialog(), 11));
                // The focus is on the spin button now, which Enter would press again.
                UserDriver::click("OK");
            })
        .then(
            "the refusal", [] { return UserDriver::messageBoxSays("Date Range Invalid"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the trends dialog again",
            [] { return UserDriver::activeTitle("Create Expense Trends Report"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user, sampleCopy());
}

// Transaction, Search for a text no transaction has: "Unable to find text" closes with Enter
// and the search dialog stays open.
TEST_F(UserInputTest, SearchForAMissingTextSaysSoAndStaysOpen) {
    UserDriver user;
    menu(user, 'T', 'S');
    user.then(
            "the search dialog", [] { return UserDriver::activeTitle("Transaction Search"); },
            [] {
                UserDriver::type("no such text");
                UserDriver::press(Qt::Key_Return);
            })
        .then(
            "the message", [] { return UserDriver::messageBoxSays("Unable to find text"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the search dialog again", [] { return UserDriver::activeTitle("Transaction Search"); },
            [] { UserDriver::press(Qt::Key_Escape); });
    exitProgram(user);
    run(user, sampleCopy());
}

} // namespace
