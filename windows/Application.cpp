#include "windows/Application.h"

#include <QApplication>
#include <QIcon>

#include "linelist/page_line.h"
#include "sheet/Recovery.h"
#include "sheet/SheetWindow.h"
#include "windows/Unit1c.h"
#include "windows/Unit2d.h"
#include "windows/Unit3d.h"

namespace tarvalin {

Application::Application()
    : form1_(std::make_unique<TForm1>()),
      form2_(std::make_unique<TForm2>(form1_.get())),
      form3_(std::make_unique<TForm3>(form1_.get())) {
  QApplication::setWindowIcon(QIcon(":/tarvalin-32.png"));
  form1_->SetDialogs(form2_.get(), form3_.get());
  form1_->SetCloseGuard([this] { return !sheet_ || sheet_->MayClose(); });
  form1_->SetSheet([this](const linelist::PageLine& line) { Sheet()->AddLine(line.fields); },
                   [this] { ShowSheet(); });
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
  const bool opened = Sheet()->MayClose() && Sheet()->OpenFile(path);
  ShowSheet();
  return opened;
}

void Application::OfferRecovery() {
  // Listing one folder costs nothing; the sheet is made only when needed.
  if (!Recovery::LeftBehind().empty()) Sheet()->OfferRecovery();
}

}  // namespace tarvalin
