#include "windows/Application.h"

#include <QApplication>
#include <QIcon>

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
}

Application::~Application() = default;

void Application::ShowMainWindow() {
  form1_->show();
}

}  // namespace tarvalin
