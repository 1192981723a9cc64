#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace tarvalin {

class TForm1;
class TForm2;
class TForm3;
class SheetWindow;

// The program's three windows, created in start-up order and living until
// the program ends.
class Application {
 public:
  // Creates Form1, then the windows of Form2 and Form3; their controls, and
  // Form2's FormCreate, wait for their first use.
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // What the event loop does first: show Form1 with the vessel page in front.
  void ShowMainWindow();

  // The main window with the controls of both its pages, made now if the
  // pipe page has not been shown yet.
  TForm1* Form1() const;
  // The dialogs with their controls, made now if this is their first use.
  TForm2* Form2() const;
  TForm3* Form3() const;

  // The take-off sheet, made on first use; it stays open beside the main
  // window, which asks it before closing.
  SheetWindow* Sheet();
  void ShowSheet();
  // Opens a line list in the sheet (from the command line), or brings the
  // sheet that has it open to the front; false when refused.
  bool OpenInSheet(const QString& path);
  // After the main window is up: offers a sheet a killed program left behind.
  void OfferRecovery();

  // What a later start of the program asked for: its files opened as
  // OpenInSheet opens them, or, with none, the main window brought forward.
  // While a question or a dialog is open it waits for the answer.
  void TakeRequest(const QStringList& files);
  // What an installer asks before it replaces or removes the program: the
  // main window closed as its user closes it, after the requests before it.
  void TakeQuit();

 private:
  // Declared first, destroyed last: the dialogs refer to it.
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
  std::unique_ptr<TForm3> form3_;
  std::unique_ptr<SheetWindow> sheet_;

  void ServeRequests();
  QList<QStringList> requests_;
  bool quit_ = false;
  bool serving_ = false;
  QTimer retry_;
};

}  // namespace tarvalin
