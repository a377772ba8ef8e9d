/*
 * Declares the Qt side of a two-way link: the engine calls the `PlayerView` overrides to draw or
 * ask something, and the window calls back into the engine it owns, which `Engine()` exposes.
 * Services come in as raw pointers in `PlayerPlatform`, with an owning slot in the window for each
 * default. The last screen is kept in `shown_`, so event handlers can consult it between renders.
 */
#pragma once
// The main window `TForm1`: draws what the engine decides and forwards the
// user's gestures to it. It keeps no run state of its own.
#include <QMainWindow>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>

#include "model/player_engine.h"
#include "model/player_view.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace playerui {

class ClickLabel;
class TickBox;
class TickColumn;
class TNomUn;
class TNomJoueur;
class TForm3;
class TCommentaire;
class TForm2;

// What the window talks to; anything left empty gets the Qt implementation.
struct PlayerPlatform {
  // These pointers carry no ownership, so a service supplied by the caller has to stay alive as
  // long as the window and its engine use it.
  platform::Dialogs* Dialogs = nullptr;
  platform::Clock* Clock = nullptr;
  platform::Random* Random = nullptr;
  platform::Help* Help = nullptr;
  platform::Sound* Sound = nullptr;
  player::PlayerFiles* Files = nullptr;
  std::string StartFolder;  // empty: the current folder
};

// `QMainWindow` has to stay the first base: Qt's meta-object compiler expects the `QObject` side
// first under multiple inheritance.
class TForm1 : public QMainWindow, public player::PlayerView {
  Q_OBJECT
 public:
  explicit TForm1(PlayerPlatform platform = {});
  ~TForm1() override;

  // Dereferences without a check, so it is valid only once construction has set `engine_`.
  player::PlayerEngine& Engine() { return *engine_; }
  QTimer* Timer1() const { return timer1_; }

  void Render(const player::Screen& screen) override;
  std::string OpenAnswerText() override;
  std::optional<player::NameFields> AskNames(const player::NameRequest& request) override;
  void ShowComment(const std::string& text) override;
  void OpenChronoDialog(int minutes, int seconds) override;
  void SetWindowState(quizdata::WindowState state) override;
  std::optional<std::string> ShowStartMenu() override;
  void CloseWindow() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // Sees events only of objects on which this window was installed as filter; returning true keeps
  // the event from its target.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildWidgets();
  void BuildMenus();
  void LayOut();
  void LayOutAnswers();
  void RebuildAnswerArea();
  void Arrange(QTextEdit* box, const QString& text);
  void SetReadOnlyLook(QTextEdit* box);
  void SetTypingLook(QTextEdit* box);
  void ApplyFonts();
  void ShowPicture();
  void ShowPopup(const QPoint& global);
  void SyncMenus();

  // Owned defaults for what the platform left empty.
  std::unique_ptr<platform::Dialogs> own_dialogs_;
  std::unique_ptr<platform::Clock> own_clock_;
  std::unique_ptr<platform::Random> own_random_;
  std::unique_ptr<platform::Help> own_help_;
  std::unique_ptr<platform::Sound> own_sound_;
  std::unique_ptr<player::PlayerFiles> own_files_;
  // Declared after the owned services so that it is destroyed before them: members go in reverse
  // order, and the engine never outlives a default it may refer to.
  std::unique_ptr<player::PlayerEngine> engine_;

  player::Screen shown_;
  int shown_serial_ = -1;
  bool rendered_ = false;
  QPixmap default_picture_;
  QPixmap picture_;

  // None of these widget pointers has an initialiser, so nothing may read one before construction
  // has assigned it.
  QWidget *Panel1_, *Panel2_, *Panel3_, *Panel4_, *Panel9_, *Panel12_, *Panel14_, *Panel15_;
  QTextEdit *Memo1_, *Memo2_, *Memo3_, *Memo4_;
  QLabel* Image1_;
  TickBox* Coche_[3];
  TickColumn* DrawGrid1_;
  QTableWidget* StringGrid1_;
  ClickLabel *Suite_, *SSRep_;
  QLabel *Label1_, *Label2_, *Note_, *Note2_;
  QProgressBar *Gauge1_, *Gauge2_, *Gauge3_;
  QTimer* timer1_;

  QMenu *Fichier1_, *Options1_, *Police1_, *Ecran1_, *Note1_;
  QAction *Ouvrir1_, *Fermer1_, *Quitter1_;
  QAction *Trsgrandepolice1_, *Grandepolice1_, *Moyennepolice1_, *Petitepolice1_;
  QAction *Ordre_, *Desordre_, *joueur1_, *joueur2_, *Correction1_, *Correctionaveccommentaire1_, *Chrono1_;
  QAction *Normal1_, *Maxi1_, *Notesur201_, *Pourcentage1_, *Aucune1_, *Menudedpart1_, *Bilan1_, *Aide1_;

  TNomUn* nom_un_;
  TNomJoueur* nom_joueur_;
  TForm3* chrono_;
  TCommentaire* commentaire_;
  TForm2* floating_;
};

}  // namespace playerui
