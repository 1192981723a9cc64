#include "windows/Application.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>

#include "windows/Unit1c.h"
#include "windows/Unit2d.h"
#include "windows/Unit3d.h"

namespace tarvalin {

namespace {

// The dialogs stay above the main window. They are not its Qt children: a
// disabled parent would disable them too, and Form3 disables Form1.
void KeepAbove(QWidget* dialog, QWidget* main) {
  dialog->winId();
  main->winId();
  dialog->windowHandle()->setTransientParent(main->windowHandle());
}

}  // namespace

Application::Application()
    : form1_(std::make_unique<TForm1>()),
      form2_(std::make_unique<TForm2>(form1_.get())),
      form3_(std::make_unique<TForm3>(form1_.get())) {
  QApplication::setWindowIcon(QIcon(":/tarvalin-32.png"));
  form1_->SetDialogs(form2_.get(), form3_.get());
  KeepAbove(form2_.get(), form1_.get());
  KeepAbove(form3_.get(), form1_.get());
}

Application::~Application() = default;

void Application::ShowMainWindow() {
  form1_->show();
}

}  // namespace tarvalin
