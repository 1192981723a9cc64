#include <cctype>
#include <random>
#include <regex>

#include "WindowTest.h"
#include "quantities/quantities.h"
#include "ui/Locale.h"

// Thousands of random actions on the real windows, as a careless user would
// do them, checking after each one what must always hold.
namespace {

const char* kTexts[] = {
    "",     "0",    "00",       "0.0",    " 0",      "100",     "57",
    "-10",  "12.5", "  12.5  ", "1,5",    ".",       "-",       "+",
    "1E",   "1e3",  "1E4000",   "1E4932", "1E19",    "1e-4000", "99999999999999999999",
    "abc",  "管道", "５０",     "\t1",    "3.14159", "2000",    "0.5",
    "1E17", "-0",   "1e5000"};

bool IsNumberText(const std::string& text) {
  try {
    quantities::ParseNumber(text, tarvalin::DecimalSeparator());
    return true;
  } catch (const quantities::Error&) {
    return false;
  }
}

bool Lower(std::string text, const char* part) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text.find(part) != std::string::npos;
}

bool IsKnownMessage(const std::string& said) {
  static const std::regex known(
      "notice: 请输入数值|notice: 请先输入直径数值|"
      "error: '.*' is not a valid floating point value\\.|"
      "error: Invalid floating point operation\\.|error: Floating point overflow\\.");
  return std::regex_match(said, known);
}

class RandomActions : public WindowTest {
 protected:
  void TypeAnything(QLineEdit* field, const std::string& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar ch : QString::fromStdString(text)) {
      // keyClicks takes ASCII only; other characters arrive as text.
      QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }

  std::vector<QWidget*> Windows() { return {form1(), form2(), form3()}; }

  template <typename T>
  std::vector<T*> Usable(bool (*wanted)(T*)) {
    std::vector<T*> found;
    for (QWidget* window : Windows()) {
      if (!window->isVisible() || !window->isEnabled()) continue;
      for (T* w : window->findChildren<T*>()) {
        if (w->isVisible() && w->isEnabled() && wanted(w)) found.push_back(w);
      }
    }
    return found;
  }

  // What must hold after every action.
  void CheckInvariants(const std::string& action) {
    SCOPED_TRACE(action);
    ASSERT_EQ(form1()->isEnabled(), !form3()->isVisible());
    for (QWidget* window : Windows()) {
      for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isReadOnly()) continue;
        const std::string text = field->text().toStdString();
        ASSERT_FALSE(Lower(text, "inf") || Lower(text, "nan")) << text;
        ASSERT_TRUE(text.empty() || IsNumberText(text))
            << field->objectName().toStdString() << " shows " << text;
      }
    }
    const std::string count = form3()->findChild<QLabel*>("Label1")->text().toStdString();
    ASSERT_TRUE(count == "Label1" || std::regex_match(count, std::regex("0|[1-9][0-9]*")));
    for (const std::string& said : messages.said) ASSERT_TRUE(IsKnownMessage(said)) << said;
  }

  // A press that told the user nothing must have done its work.
  void CheckPress(QPushButton* button, bool toldUser) {
    if (toldUser) return;
    const QString name = button->objectName();
    auto filled = [](QWidget* w, std::initializer_list<const char*> names) {
      for (const char* n : names) {
        if (!IsNumberText(TextOf(w, n)) || TextOf(w, n).empty()) return false;
      }
      return true;
    };
    if (button->window() == form1() && name == "BitBtn1") {
      EXPECT_TRUE(filled(form1(), {"LabeledEdit4", "LabeledEdit5", "LabeledEdit6"}) ||
                  TextOf(form1(), "LabeledEdit1").empty());
    }
    if (button->window() == form1() && name == "BitBtn5") {
      EXPECT_TRUE(filled(form1(), {"LabeledEdit11", "LabeledEdit12", "LabeledEdit13"}));
    }
    if (button->window() == form3() && name == "BitBtn1") {
      EXPECT_TRUE(
          filled(form3(), {"LabeledEdit3", "LabeledEdit4", "LabeledEdit5", "LabeledEdit6"}));
    }
    if (button->window() == form2() && name == "BitBtn1") {
      EXPECT_FALSE(form2()->isVisible());
      EXPECT_EQ(tarvalin::Background(Field(form1(), "LabeledEdit1")), QColor(166, 202, 240));
    }
  }
};

// Under AddressSanitizer every step costs ten times as much; a fifth of the
// steps still reaches every control many times over.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSteps = 800;
#else
constexpr int kSteps = 4000;
#endif

TEST_F(RandomActions, NothingBreaksWhateverTheUserDoes) {
  std::mt19937_64 random(20261215);
  auto pick = [&](auto& items) { return items[random() % std::size(items)]; };
  for (int step = 0; step < kSteps; ++step) {
    std::string action;
    const std::size_t before = messages.said.size();
    switch (random() % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {
        auto fields = Usable<QLineEdit>(+[](QLineEdit* f) { return !f->isReadOnly(); });
        if (fields.empty()) break;
        QLineEdit* field = pick(fields);
        const std::string text = random() % 3 ? pick(kTexts) : std::to_string(random() % 5000);
        action = "type '" + text + "' into " + field->objectName().toStdString();
        TypeAnything(field, text);
        break;
      }
      case 4:
      case 5:
      case 6: {
        auto buttons = Usable<QPushButton>(+[](QPushButton* b) {
          // The main window's Exit ends the program; it is tested on its own.
          return !(b->window()->objectName() == "Form1" &&
                   (b->objectName() == "BitBtn3" || b->objectName() == "BitBtn7"));
        });
        if (buttons.empty()) break;
        QPushButton* button = pick(buttons);
        action = "press " + button->window()->objectName().toStdString() + "." +
                 button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        CheckPress(button, messages.said.size() > before);
        break;
      }
      case 7: {
        if (!form1()->isEnabled()) break;
        const int page = static_cast<int>(random() % 2);
        action = "show page " + std::to_string(page);
        ShowPage(page);
        break;
      }
      case 8: {
        QWidget* dialog = random() % 2 ? form2() : form3();
        if (!dialog->isVisible()) break;
        if (random() % 2) {
          action = "Esc in " + dialog->objectName().toStdString();
          QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        } else {
          action = "title bar closes " + dialog->objectName().toStdString();
          dialog->close();
        }
        ASSERT_FALSE(dialog->isVisible()) << action;
        break;
      }
      case 9: {
        if (!form2()->isVisible()) break;
        const char* name = random() % 2 ? "RadioButton1" : "RadioButton2";
        action = std::string("click ") + name;
        auto* radio = form2()->findChild<QRadioButton*>(name);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        break;
      }
    }
    CheckInvariants("step " + std::to_string(step) + ": " + action);
    if (HasFatalFailure()) return;
  }
  // The run must have reached the interesting places.
  std::size_t errors = 0, notices = 0;
  for (const std::string& said : messages.said) (said.rfind("error", 0) == 0 ? errors : notices)++;
  EXPECT_GT(errors, kSteps / 80u);
  EXPECT_GT(notices, kSteps / 200u);
}

}  // namespace
