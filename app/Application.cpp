#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

#include "calculator/Toolkit.h"
#include "calculator/Unit1c.h"
#include "calculator/Unit2d.h"
#include "calculator/Unit3d.h"
#include "linelist/lines/page_line.h"
#include "takeoff/Recovery.h"
#include "takeoff/SheetWindow.h"

namespace tarvalin {

namespace {

// A new line edit lays out its empty text in the application's font before it
// takes its parent's. Lending it the pages' font while the main window is made
// spares loading, for that moment alone, a face that no window then shows.
class LentApplicationFont {
 public:
  explicit LentApplicationFont(const QFont& font) : own_(QApplication::font()) {
    QApplication::setFont(font);
  }
  ~LentApplicationFont() { QApplication::setFont(own_); }
  LentApplicationFont(const LentApplicationFont&) = delete;
  LentApplicationFont& operator=(const LentApplicationFont&) = delete;

 private:
  QFont own_;
};

// Shown, out of the task bar when minimized, in front and with the keyboard.
void BringForward(QWidget* window) {
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

std::unique_ptr<TForm1> MakeMainWindow() {
  LentApplicationFont pagesFont(KaiFont(13));  // as PageControl1 has
  return std::make_unique<TForm1>();
}

}  // namespace

Application::Application()
    : form1_(MakeMainWindow()),
      form2_(std::make_unique<TForm2>(form1_.get())),
      form3_(std::make_unique<TForm3>(form1_.get())) {
  QApplication::setWindowIcon(ResourcePng(":/tarvalin-32.png"));
  form1_->SetDialogs(form2_.get(), form3_.get());
  form1_->SetCloseGuard([this] { return !sheet_ || sheet_->MayClose(); });
  form1_->SetSheet([this](const linelist::PageLine& line) { Sheet()->AddLine(line.fields); },
                   [this] { ShowSheet(); });
  retry_.setSingleShot(true);
  retry_.setInterval(300);
  retry_.callOnTimeout(&retry_, [this] { ServeRequests(); });
}

Application::~Application() = default;

void Application::ShowMainWindow() {
  form1_->show();
}

SheetWindow* Application::Sheet() {
  if (!sheet_) sheet_ = std::make_unique<SheetWindow>();
  return sheet_.get();
}

void Application::ShowSheet() {
  Sheet()->ShowSheet();
}

bool Application::OpenInSheet(const QString& path) {
  const bool opened = Sheet()->Open(path);
  ShowSheet();
  return opened;
}

void Application::OfferRecovery() {
  // Listing one folder costs nothing; the sheet is made only when needed.
  if (!Recovery::LeftBehind().empty()) Sheet()->OfferRecovery();
}

void Application::TakeRequest(const QStringList& files) {
  requests_.append(files);
  ServeRequests();
}

void Application::TakeQuit() {
  quit_ = true;
  ServeRequests();
}

void Application::ServeRequests() {
  // A file opened under an open dialog would change the sheet beneath it: the
  // dialog comes forward and the request waits for its answer.
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog != nullptr) BringForward(dialog);
  // The question is one of a file being opened below: that loop goes on.
  if (serving_) return;
  if (dialog != nullptr) {
    retry_.start();
    return;
  }
  serving_ = true;
  while (!requests_.isEmpty()) {
    const QStringList files = requests_.takeFirst();
    if (files.isEmpty()) BringForward(form1_.get());
    for (const QString& file : files) OpenInSheet(file);
  }
  serving_ = false;
  if (quit_) {
    quit_ = false;
    // Unsaved work is asked about in front of the user; a cancel keeps it open.
    BringForward(form1_.get());
    form1_->close();
  }
}

TForm1* Application::Form1() const {
  form1_->EnsurePipePage();
  return form1_.get();
}

TForm2* Application::Form2() const {
  form2_->EnsureBuilt();
  return form2_.get();
}

TForm3* Application::Form3() const {
  form3_->EnsureBuilt();
  return form3_.get();
}

}  // namespace tarvalin
