#pragma once

#include <QWidget>
#include <functional>

#include "linelist/lines/page_line.h"
#include "quantities/quantities.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvalin {

class LabeledEdit;
class TForm2;
class TForm3;

// A page of the main window; its show handler runs every time the page
// becomes visible, by a page switch or by the window being shown.
class TabSheet : public QWidget {
 public:
  TabSheet(QWidget* parent, const char* name, std::function<void()> onShow);
  // Runs once, before the page is first shown: it makes the page's controls.
  void SetMakeControls(std::function<void()> makeControls);
  void setVisible(bool visible) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void()> onShow_;
  std::function<void()> makeControls_;
};

// The main window: the pipe page and the vessel page.
class TForm1 : public QWidget {
 public:
  TForm1();
  // Makes the pipe page's controls unless they exist already. The window opens
  // on the vessel page, so they wait until the pipe page is first shown, or
  // until something else reaches them through this.
  void EnsurePipePage();
  // The dialogs exist before the main window is first shown.
  void SetDialogs(TForm2* form2, TForm3* form3);
  // Where the pages' lines go, and how the take-off sheet is opened.
  void SetSheet(std::function<void(const linelist::PageLine&)> add, std::function<void()> open);
  // The heat-tracing dialog has widened the diameter field.
  void NoteWidening(linelist::Widening widening);
  // The nozzle dialog hands over its items with the totals it writes.
  void TakeNozzleItems(std::vector<linelist::NozzleItem> items, std::string area,
                       std::string volume);
  // Asked before the window closes; false keeps it, and the program, open.
  void SetCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

  QTabWidget* PageControl1;
  TabSheet* TabSheet1;
  TabSheet* TabSheet2;

  // Pipe page, null until EnsurePipePage.
  LabeledEdit* LabeledEdit1 = nullptr;
  LabeledEdit* LabeledEdit2 = nullptr;
  LabeledEdit* LabeledEdit3 = nullptr;
  LabeledEdit* LabeledEdit4 = nullptr;
  LabeledEdit* LabeledEdit5 = nullptr;
  LabeledEdit* LabeledEdit6 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn9 = nullptr;   // 加入清单
  QPushButton* BitBtn10 = nullptr;  // 清单
  QLabel* Label1 = nullptr;

  // Vessel page.
  LabeledEdit* LabeledEdit7;
  LabeledEdit* LabeledEdit8;
  LabeledEdit* LabeledEdit9;
  LabeledEdit* LabeledEdit10;
  LabeledEdit* LabeledEdit11;
  LabeledEdit* LabeledEdit12;
  LabeledEdit* LabeledEdit13;
  QPushButton* BitBtn5;
  QPushButton* BitBtn6;
  QPushButton* BitBtn7;
  QPushButton* BitBtn8;
  QPushButton* BitBtn11;  // 加入清单
  QPushButton* BitBtn12;  // 清单
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLabel* Label2;
  // Says when the nozzle totals were worked at another thickness, or added
  // to a vessel of another diameter, than the one now typed.
  QLabel* Label3;

  void TabSheet1Show();
  // The Calculate handlers tell whether they computed (not answered with a notice).
  bool BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  void BitBtn9Click();
  void TabSheet2Show();
  bool BitBtn5Click();
  void BitBtn6Click();
  void BitBtn8Click();
  void BitBtn11Click();
  void OpenSheet();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPipePage();
  void BuildVesselPage();
  void ShowDialog(QWidget* dialog);

  void AddToSheet(const linelist::PageLine& line);
  linelist::PipePage PipePageNow() const;
  linelist::VesselPage VesselPageNow() const;
  void ShowNozzleWarning();
  // Before a vessel's line is made of nozzles worked elsewhere: recomputed
  // at this thickness, left out, or (false) nothing added.
  bool SettleNozzles();
  // Before a pipe's line is made of a diameter widened more than once: kept
  // to its first widening (the page recomputed), or (false) nothing added.
  bool SettleWidenings();

  TForm2* form2_ = nullptr;
  TForm3* form3_ = nullptr;
  std::function<void(const linelist::PageLine&)> addToSheet_;
  std::function<void()> openSheet_;
  std::vector<linelist::Widening> widenings_;  // in a row, each of the one before's result
  std::vector<linelist::NozzleItem> nozzleItems_;
  std::string nozzleArea_ = "0", nozzleVolume_ = "0";  // handed over with the items
  std::function<bool()> mayClose_;

  // The last inputs and results of each Calculate.
  struct Last {
    quantities::Number D = 0, L = 0, T = 0, N = 0, S1 = 0, S2 = 0, V = 0;
  };
  Last pipe_;
  Last vessel_;
};

}  // namespace tarvalin
