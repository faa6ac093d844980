#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATDlgNotify.h"
#include "IHMTestWorld.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "WinUser.h"

namespace {

// Signature shared by the box functions, so that one table can drive them. The first int is the
// number of texts that follow the key, the second the message key; the texts are passed as C
// strings through the ellipsis.
typedef int (*Show)(int, int, ...);

// One kind of box with what it must look like on each output: a style for the notify window, type
// flags for the Windows box and a heading for the log. The same row serves the visible, hidden and
// silent tests, so a change to a row affects all three.
struct BoxKind {
  const char* name;
  Show show;
  CATDlgStyle style;
  // Type bits expected of the Windows box before MB_SYSTEMMODAL is added. For the plain question,
  // 0x24 is the question icon 0x20 with the yes/no buttons 0x04.
  unsigned flags;
  // Line written above the message in the process log. The three kinds that ask something share
  // one heading, so the log does not tell them apart.
  const char* heading;
  int answer;         // the button the user presses
  int windowsButton;  // the same button as a Windows box answers it
};

// Table built on the first call and kept for the whole run. Its order counts: the silent test
// builds the expected log by walking the rows in the order in which it showed them.
const std::vector<BoxKind>& boxKinds() {
  static const std::vector<BoxKind> kinds = {
      {"information", &RQ3CAAIHMMessageDialog::showInformation, CATDlgNfyInformation, 0x40, "Info:", 1, IDOK},
      {"warning", &RQ3CAAIHMMessageDialog::showWarning, CATDlgNfyWarning, 0x30, "Warning:", 1, IDOK},
      {"error", &RQ3CAAIHMMessageDialog::showError, CATDlgNfyError, 0x10, "Error:", 1, IDOK},
      {"question", &RQ3CAAIHMMessageDialog::showQuestion, CATDlgNfyQuestion | CATDlgNfyYesNo, 0x24,
       "Question (YES by default):", 4, IDNO},
      {"yes-no-cancel", &RQ3CAAIHMMessageDialog::showQuestionYesNoCancel,
       CATDlgNfyQuestion | CATDlgNfyYesNoCancel, 0x23, "Question (YES by default):", 2, IDCANCEL},
      {"ok-cancel", &RQ3CAAIHMMessageDialog::showOKCancel, CATDlgNfyQuestion | CATDlgNfyOKCancel, 0x21,
       "Question (YES by default):", 1, IDOK},
  };
  return kinds;
}

// The fixture builds no host itself, because whether one exists, is visible and has a frame
// decides which output a message takes. A test that checks only texts or files needs none.
class MessageDialogTest : public IHMTestWorld {
 protected:
  // The messages go in after the base SetUp, which creates the installation, and before start(),
  // which builds it. Key 11999 is left out on purpose: tests use it as the missing key. Key 11315
  // gives list 11114 a title of its own.
  void SetUp() override {
    IHMTestWorld::SetUp();
    install()
        .message(kDialogs, "11150", "Document %1 is read-only in %2")
        .message(kDialogs, "11160", "Save the modified documents?")
        .message(kDialogs, "11170", "%1 and %1 again, then %2")
        .message(kDialogs, "11315", "Title of the missing shapes")
        .message("RQ3CAAIHMMessageStatus", "phase1_saving_assembly", "Saving the assembly");
  }

  // The frame and its window are used unchecked, so call this only after a host with a frame has
  // been built; the same holds for documentWindow().
  static HWND mainWindow() { return CATApplicationFrame::GetFrame()->GetMainWindow()->GetWindowHandle(); }
  static HWND documentWindow() {
    return CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
  }
  // Looks at both outputs, because a box wrongly sent to the other kind of window would otherwise
  // go unnoticed.
  static bool nothingShown() { return catdialog::notifies().empty() && win::desktop::messageBoxes().empty(); }

  // Lines added to a list, "line 1" ... "line n".
  static void fill(int list, int n) {
    // The last argument allows duplicates, so filling a list again would add the same lines a
    // second time rather than drop them.
    for (int i = 1; i <= n; ++i)
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(list, ("line " + std::to_string(i)).c_str(), true);
  }
  static std::string lines(int from, int to, const char* end) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + end;
    return out;
  }
};

// ---------------------------------------------------------------- boxes

TEST_F(MessageDialogTest, BoxOnTheVisibleHostIsANotifyWindowAnsweredFromTheQueue) {
  cathost::HostBuilder().build();
  start(5);
  for (const BoxKind& kind : boxKinds()) {
    // Forgets the previous kind's window, so that exactly one is expected in each round.
    catdialog::reset();
    catdialog::queueNotifyAnswer(kind.answer);
    // The 2 announces two texts, which take the places of %1 and %2 in message 11150.
    EXPECT_EQ(kind.answer, kind.show(2, 11150, "A.CATPart", "C:\\stage")) << kind.name;
    auto shown = catdialog::notifies();
    ASSERT_EQ(1u, shown.size()) << kind.name;
    EXPECT_EQ("Document A.CATPart is read-only in C:\\stage", shown[0].message) << kind.name;
    EXPECT_EQ("Title 11301", shown[0].title) << kind.name;  // the save command's title
    EXPECT_EQ(kind.style, shown[0].style) << kind.name;
    EXPECT_EQ(mainWindow(), shown[0].owner) << kind.name;
    EXPECT_EQ("", shown[0].name) << kind.name;
  }
  EXPECT_TRUE(win::desktop::messageBoxes().empty());
  EXPECT_EQ("", processLog());
}

TEST_F(MessageDialogTest, BoxOnAHiddenHostIsASystemModalWindowsBoxOnTheDocumentWindow) {
  cathost::HostBuilder().visible(false).build();
  start(6);
  // The recorded boxes are not cleared between kinds, so the expected count grows by one each
  // round and the newest box is the last.
  size_t boxes = 0;
  for (const BoxKind& kind : boxKinds()) {
    // A Windows box answers with its own button codes, which must be translated: IDOK gives 1,
    // IDCANCEL gives 2 and IDNO gives 4.
    win::desktop::queueMessageBoxAnswer(kind.windowsButton);
    EXPECT_EQ(kind.answer, kind.show(0, 11160)) << kind.name;
    auto shown = win::desktop::messageBoxes();
    ASSERT_EQ(++boxes, shown.size()) << kind.name;
    EXPECT_EQ("Save the modified documents?", shown.back().text) << kind.name;
    EXPECT_EQ("Title 11302", shown.back().caption) << kind.name;
    EXPECT_EQ(kind.flags | MB_SYSTEMMODAL, shown.back().type) << kind.name;
    EXPECT_EQ(documentWindow(), shown.back().owner) << kind.name;
  }
  EXPECT_TRUE(catdialog::notifies().empty());
}

TEST_F(MessageDialogTest, AnswersOtherThanTheFourButtonsCountAsNone) {
  cathost::HostBuilder().build();
  start(5);
  // 7 is the value of IDNO, but a notify window's answer is not translated as a Windows box's is,
  // so here it counts as no button.
  catdialog::queueNotifyAnswer(7);
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showQuestion(0, 11160));
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showQuestion(0, 11160));  // nothing queued: the user gave none
  EXPECT_EQ(2u, catdialog::notifies().size());
}

TEST_F(MessageDialogTest, WithoutHostOrFrameNothingIsShownAndTheAnswerIsZero) {
  // No host exists for the first question; the second call then meets a host that lacks its frame.
  // Both cases must end quietly, without a log entry either.
  start(5);
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showQuestion(0, 11160));
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showError(0, 11160));
  EXPECT_TRUE(nothingShown());
  EXPECT_EQ("", processLog());
}

TEST_F(MessageDialogTest, MissingKeyShowsTheDefaultText) {
  cathost::HostBuilder().build();
  start(5);
  // The text passed along has no placeholder to fill, since the fallback text replaces the whole
  // message.
  RQ3CAAIHMMessageDialog::showInformation(1, 11999, "x");
  ASSERT_EQ(1u, catdialog::notifies().size());
  EXPECT_EQ("default message", catdialog::notifies()[0].message);
}

// ---------------------------------------------------------------- silent mode

TEST_F(MessageDialogTest, SilentRunsWriteToTheProcessLogAndAnswerMinusTwo) {
  cathost::HostBuilder().build();
  // Import and spreadsheet creation are silent with the silent-import option
  // (on by default); the background load-update-save always is.
  for (int command : {9, 12, 13}) {
    start(command);
    for (const BoxKind& kind : boxKinds()) {
      // An answer is queued although nobody is asked: a result of -2 shows that it was not taken.
      catdialog::queueNotifyAnswer(kind.answer);
      EXPECT_EQ(-2, kind.show(2, 11150, "A.CATPart", "C:\\stage")) << command << " " << kind.name;
    }
    EXPECT_TRUE(RQ3CAAIHMMessageDialog::isSilentMode());
    // The file is closed before it is compared and then emptied by hand for the next command.
    UTILLog::closeLogFile();
    std::string expected;
    // One entry is an empty line, the heading and the message, each closed by CR LF, and the
    // entries follow one another without a separator.
    for (const BoxKind& kind : boxKinds())
      expected += std::string("\r\n") + kind.heading + "\r\nDocument A.CATPart is read-only in C:\\stage\r\n";
    EXPECT_EQ(expected, processLog()) << command;
    // Emptying the log and destroying the singletons lets the next command start afresh; without
    // it, the entries of command 9 would still stand before those of command 12.
    rq3test::writeFile(logPath(), "");
    destroySingletons();
  }
  EXPECT_TRUE(nothingShown());
}

TEST_F(MessageDialogTest, SilentQuestionInAnImportLogsItUnderTheDefaultYesHeading) {
  cathost::HostBuilder().build();
  start(9);
  EXPECT_EQ(-2, RQ3CAAIHMMessageDialog::showQuestion(0, 11160));
  // The log is read while still open, so an entry must have reached the file by the time the call
  // returns.
  EXPECT_EQ("\r\nQuestion (YES by default):\r\nSave the modified documents?\r\n", processLog());
}

TEST_F(MessageDialogTest, ImportWithoutTheSilentOptionAsksTheUser) {
  cathost::HostBuilder().build();
  start(9);
  // The option is changed after start() and before the first question, so its value is looked up
  // when a message is shown, not fixed at the start of the command.
  ENVManagerTestPeer::text("CATIA_silenced_import", "FALSE");
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::isSilentMode());
  catdialog::queueNotifyAnswer(3);
  EXPECT_EQ(3, RQ3CAAIHMMessageDialog::showQuestion(0, 11160));
  ASSERT_EQ(1u, catdialog::notifies().size());
  EXPECT_EQ("Title 11307", catdialog::notifies()[0].title);
  EXPECT_EQ("", processLog());
}

// ---------------------------------------------------------------- texts

TEST_F(MessageDialogTest, MessagesFillEveryPlaceholder) {
  start(5);
  // The count comes before the texts here, the reverse of the show functions' first two arguments.
  // %1 stands twice in the message and both places are filled.
  EXPECT_EQ(CATUnicodeString("a and a again, then b"),
            RQ3CAAIHMMessageDialog::getMessage(11170, 2, "a", "b"));
  CATUnicodeString arguments[] = {"p", "q"};
  EXPECT_EQ(CATUnicodeString("p and p again, then q"),
            RQ3CAAIHMMessageDialog::getMessage(11170, arguments, 2));
  // With a count of 0 the placeholders stay in the text as they are.
  EXPECT_EQ(CATUnicodeString("%1 and %1 again, then %2"), RQ3CAAIHMMessageDialog::getMessage(11170, 0));
  EXPECT_EQ(CATUnicodeString("default message"), RQ3CAAIHMMessageDialog::getMessage(11999, 1, "x"));
  EXPECT_EQ(CATUnicodeString("default message"), RQ3CAAIHMMessageDialog::getMessage(11999, arguments, 2));
}

TEST_F(MessageDialogTest, TitleOfEachCommand) {
  // Expected title key of each command that has its own. Some commands share one, such as 51 and
  // 64 with 11309.
  const std::map<int, int> titles = {
      {5, 11301},  {6, 11302},  {7, 11303},   {9, 11307},  {63, 11308},  {51, 11309}, {64, 11309},
      {36, 11310}, {12, 11311}, {33, 11313},  {32, 11314}, {34, 11316},  {60, 11317}, {41, 11318},
      {19, 11319}, {54, 11319}, {44, 11320},  {55, 11320}, {1, 11321},   {79, 11321}, {2, 11322},
      {80, 11322}, {3, 11323},  {4, 11324},   {10, 11325}, {8, 11326},   {13, 11327}, {14, 11328},
      {37, 11329}, {16, 11330}, {58, 11331},  {82, 11331}, {56, 11332},  {57, 11333}, {81, 11333},
      {38, 11334}, {50, 11335}, {40, 11336},  {49, 11337}, {90, 11337},  {74, 11342}, {85, 11343},
      {86, 11344}, {94, 11345}, {107, 11346}, {45, 11347}, {106, 11348}, {61, 11349}, {115, 11350},
  };
  start(6);
  // The range runs past the highest command in the table and covers the gaps, where the general
  // title 11312 is expected: command 11 has no entry, so it gets "Title 11312".
  for (int command = 1; command <= 130; ++command) {
    auto title = titles.find(command);
    const int key = title == titles.end() ? 11312 : title->second;
    CATUnicodeString text;
    EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::getTitle(text, command));
    EXPECT_EQ("Title " + std::to_string(key), text.ConvertToUTF8()) << command;
  }
  CATUnicodeString current;
  // Command 0 stands for the running command, here 6, hence the same title as for 6 in the table.
  RQ3CAAIHMMessageDialog::getTitle(current, 0);
  EXPECT_EQ(CATUnicodeString("Title 11302"), current);
}

TEST_F(MessageDialogTest, LanguageOfTheCatalogues) {
  // The language must be set before start(), which builds the installation.
  install().language("fr");
  start(5);
  CATUnicodeString language;
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::getCurrentLocalization(language));
  EXPECT_EQ(CATUnicodeString("fr"), language);
}

TEST_F(MessageDialogTest, LanguageIsEnglishWithoutItsCatalogue) {
  install().omit("resources/msgcatalog/RQ3CAAIHMNoLocalization.CATNls");
  start(5);
  // Starts with a value that is no expected answer, so that "en" can only have been written by the
  // call.
  CATUnicodeString language = "xx";
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::getCurrentLocalization(language));
  EXPECT_EQ(CATUnicodeString("en"), language);
}

// ---------------------------------------------------------------- status bar

TEST_F(MessageDialogTest, StatusBarShowsTheStatusCatalogueText) {
  cathost::HostBuilder().build();
  start(5);
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase1_saving_assembly"));
  // An unknown code is not a failure for the caller: the result is still S_OK and a fixed text
  // takes the message's place.
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase9_unknown"));
  auto messages = cathost::statusMessages();
  ASSERT_EQ(2u, messages.size());
  EXPECT_EQ("Saving the assembly", messages[0].text);
  EXPECT_EQ(0, messages[0].type);
  EXPECT_EQ("CATIA status bar message code not found", messages[1].text);
}

TEST_F(MessageDialogTest, StatusBarWithoutApplicationOrFrameIsReported) {
  // The first call finds no application, the second an application without a frame. Each is
  // reported in the system log under the name of the null object, yet the caller gets S_OK both
  // times.
  start(5);
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase1_saving_assembly"));
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase1_saving_assembly"));
  // The expected texts come from error 11001 as IHMTestWorld registers it, with %1 replaced by the
  // object's name.
  const std::string log = systemLog();
  EXPECT_NE(std::string::npos, log.find("RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage: 11001 - Error "
                                        ": Null object : p_application"));
  EXPECT_NE(
      std::string::npos,
      log.find("RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage: 11001 - Error : Null object : p_frame"));
  EXPECT_TRUE(cathost::statusMessages().empty());
}

// ---------------------------------------------------------------- dynamic lists

TEST_F(MessageDialogTest, CatalogueLinesAreAddedOnceUnlessDuplicatesAreAllowed) {
  cathost::HostBuilder().build();
  start(5);
  // A list does not exist until its first line is added.
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(2, 11201, 11150, "A", "B");
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(2, 11201, 11150, "A", "B");
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(2, 11202, 11150, "A", "B");
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(2, 11202, 11150, "A", "B");
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11203, "ready", true);
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11203, "ready", true);
  // With false, a line already in the list is refused, so "ready" stays at two copies.
  RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11203, "ready", false);
  EXPECT_TRUE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));

  // List 11201 dropped its second, equal line, while 11202 kept both. Each line in a window ends
  // with a line feed, the last included.
  const std::pair<int, std::string> expected[] = {
      {11201, "Document A is read-only in B\n"},
      {11202, "Document A is read-only in B\nDocument A is read-only in B\n"},
      {11203, "ready\nready\n"},
  };
  for (const auto& [list, text] : expected) {
    catdialog::reset();
    catdialog::queueNotifyAnswer(1);
    EXPECT_EQ(1, RQ3CAAIHMMessageDialog::showDynamicErrorMessage(list, false)) << list;
    ASSERT_EQ(1u, catdialog::notifies().size()) << list;
    EXPECT_EQ(text, catdialog::notifies()[0].message) << list;
    EXPECT_EQ("Title 11301", catdialog::notifies()[0].title) << list;
    EXPECT_EQ(CATDlgNfyError, catdialog::notifies()[0].style) << list;
  }
  // Shown lists are emptied but stay.
  EXPECT_TRUE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
  catdialog::reset();
  catdialog::queueNotifyAnswer(1);
  // An emptied list still shows a window, with an empty text, and returns its answer. A list that
  // was never filled returns 0 and shows nothing.
  EXPECT_EQ(1, RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11201, false));
  ASSERT_EQ(1u, catdialog::notifies().size());
  EXPECT_EQ("", catdialog::notifies()[0].message);
}

TEST_F(MessageDialogTest, ListsShowAsTheirTypeWithTheirTitle) {
  cathost::HostBuilder().build();
  start(7);
  struct Case {
    int (*show)(int, bool);
    int list;
    CATDlgStyle style;
    const char* title;
  };
  // List 11114 has its own title, from key 11315; the others take the title of command 7.
  const Case cases[] = {
      {&RQ3CAAIHMMessageDialog::showDynamicInformationMessage, 11112, CATDlgNfyInformation, "Title 11303"},
      {&RQ3CAAIHMMessageDialog::showDynamicWarningMessage, 11114, CATDlgNfyWarning,
       "Title of the missing shapes"},
      {&RQ3CAAIHMMessageDialog::showDynamicErrorMessage, 11185, CATDlgNfyError, "Title 11303"},
      {&RQ3CAAIHMMessageDialog::showDynamicQuestionMessage, 11204, CATDlgNfyQuestion | CATDlgNfyYesNo,
       "Title 11303"},
      {&RQ3CAAIHMMessageDialog::showDynamicQuestionYesNoCancelMessage, 11205,
       CATDlgNfyQuestion | CATDlgNfyYesNoCancel, "Title 11303"},
  };
  for (const Case& c : cases) {
    catdialog::reset();
    fill(c.list, 2);
    // The same answer 3 is queued for every type, whatever buttons its window has, and must come
    // back unchanged.
    catdialog::queueNotifyAnswer(3);
    EXPECT_EQ(3, c.show(c.list, false)) << c.list;
    ASSERT_EQ(1u, catdialog::notifies().size()) << c.list;
    EXPECT_EQ(c.style, catdialog::notifies()[0].style) << c.list;
    EXPECT_EQ(c.title, catdialog::notifies()[0].title) << c.list;
    EXPECT_EQ(lines(1, 2, "\n"), catdialog::notifies()[0].message) << c.list;
  }
  EXPECT_EQ("", processLog());
}

TEST_F(MessageDialogTest, ListOfFifteenLinesIsShownWhole) {
  cathost::HostBuilder().build();
  start(5);
  // 15 lines is the longest list shown whole; one more brings the cut tested next.
  fill(11201, 15);
  catdialog::queueNotifyAnswer(1);
  EXPECT_EQ(1, RQ3CAAIHMMessageDialog::showDynamicInformationMessage(11201, false));
  ASSERT_EQ(1u, catdialog::notifies().size());
  EXPECT_EQ(lines(1, 15, "\n"), catdialog::notifies()[0].message);
  EXPECT_EQ("", processLog());
}

TEST_F(MessageDialogTest, LongListShowsItsStartAndLogsItWhole) {
  cathost::HostBuilder().build();
  start(5);
  fill(11201, 16);
  catdialog::queueNotifyAnswer(1);
  EXPECT_EQ(1, RQ3CAAIHMMessageDialog::showDynamicWarningMessage(11201, false));
  ASSERT_EQ(1u, catdialog::notifies().size());
  // The cut text keeps 13 lines and adds the dots and the pointer to the log, which again makes 15
  // lines.
  EXPECT_EQ(lines(1, 13, "\n") + "...\nThe complete list is in the log file " + logPath(),
            catdialog::notifies()[0].message);
  // The log gets all 16 lines with CR LF ends, then an empty line that closes the entry.
  EXPECT_EQ("\r\nWarning:\r\n" + lines(1, 16, "\r\n") + "\r\n", processLog());
}

TEST_F(MessageDialogTest, ListsGoToTheLogWhenAskedOrSilent) {
  cathost::HostBuilder().build();
  start(5);
  fill(11201, 2);
  // The true argument sends the list to the log although command 5 is not silent, and the result
  // is -2 as in a silent run.
  EXPECT_EQ(-2, RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11201, true));
  destroySingletons();
  start(13);
  // 17 lines exceed what a window shows, but the log takes a list whole, so no cut is expected.
  fill(11202, 17);
  EXPECT_EQ(-2, RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(11202, false));
  EXPECT_TRUE(nothingShown());
  // Both entries are expected, since the second command appends to the log the first one left.
  EXPECT_EQ("\r\nError:\r\n" + lines(1, 2, "\r\n") + "\r\n" + "\r\nQuestion (YES by default):\r\n" +
                lines(1, 17, "\r\n") + "\r\n",
            processLog());
}

TEST_F(MessageDialogTest, MissingListShowsNothing) {
  cathost::HostBuilder().build();
  start(5);
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11201, false));
  fill(11202, 1);
  // Asking for the log does not change the answer for a missing list: 0, not -2, and no heading is
  // written.
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11201, true));
  EXPECT_TRUE(nothingShown());
  EXPECT_EQ("", processLog());
}

TEST_F(MessageDialogTest, LongQuestionListIsCutToTwelveLines) {
  cathost::HostBuilder().build();
  start(5);
  bool truncated = false;
  EXPECT_EQ(0, RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(11201, truncated, false));
  EXPECT_FALSE(truncated);

  fill(11201, 15);
  // The result is -1 whether or not the list was cut, so the caller has to read the flag; 0 means
  // there was no such list.
  EXPECT_EQ(-1, RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(11201, truncated, false));
  EXPECT_FALSE(truncated);
  EXPECT_EQ("", processLog());

  fill(11202, 16);
  EXPECT_EQ(-1, RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(11202, truncated, true));
  EXPECT_TRUE(truncated);
  // The whole list went to the log, each line closed by a carriage return.
  EXPECT_EQ("\r\nQuestion (YES by default):\r\n" + lines(1, 16, "\r") + "\r\n", processLog());

  // Truncation changes the stored list, so the ordinary show call that follows displays the
  // shortened text of 11202 in one window.
  for (int list : {11201, 11202}) {
    catdialog::queueNotifyAnswer(3);
    EXPECT_EQ(3, RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(list, false)) << list;
  }
  auto shown = catdialog::notifies();
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ(lines(1, 15, "\n"), shown[0].message);
  // Eleven lines and the dots make the twelve lines. Unlike a list cut while being shown, this one
  // has a carriage return after the dots and CR LF at its end.
  EXPECT_EQ(lines(1, 11, "\n") + "...\rThe complete list is in the log file " + logPath() + "\r\n",
            shown[1].message);

  // The byte form answers alike.
  fill(11203, 16);
  // An unsigned char selects the other overload, which must store exactly 1, not just some nonzero
  // value.
  unsigned char truncatedByte = 0;
  EXPECT_EQ(-1, RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(11203, truncatedByte, false));
  EXPECT_EQ(truncatedByte, 1);
}

TEST_F(MessageDialogTest, ListIsAppendedToAFileAndEmptied) {
  start(5);
  const std::string file = dir() + "/list.txt";
  // A missing list fails before the file is touched, so none is created.
  EXPECT_EQ(E_FAIL, RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11201, file.c_str()));
  EXPECT_FALSE(rq3test::fileExists(file));

  // Existing content shows that the list is added at the end rather than written over it.
  rq3test::writeFile(file, "first\r\n");
  fill(11201, 2);
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11201, file.c_str()));
  EXPECT_EQ("first\r\nline 1\r\nline 2\r\n", rq3test::readFile(file));
  EXPECT_TRUE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11201, file.c_str()));
  EXPECT_EQ("first\r\nline 1\r\nline 2\r\n", rq3test::readFile(file));  // emptied: nothing more

  // The list exists and holds a line again, so the failure comes from the folder that does not
  // exist.
  fill(11201, 1);
  EXPECT_EQ(E_FAIL,
            RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(11201, (dir() + "/no/such/list.txt").c_str()));
}

TEST_F(MessageDialogTest, CleanDeletesEveryList) {
  start(5);
  fill(11201, 3);
  fill(11114, 1);
  // The list is still reported as existing after this call; clean() is what makes it disappear.
  RQ3CAAIHMMessageDialog::removeDynamicMessage(11201);
  EXPECT_TRUE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::clean());
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11201));
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11114));
  // Cleaning again with no list left succeeds too.
  EXPECT_EQ(S_OK, RQ3CAAIHMMessageDialog::clean());
}

}  // namespace
