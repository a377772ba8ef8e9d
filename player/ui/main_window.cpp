/*
 * Draws the player's main window and passes what the user does on to the engine. Clicks, menu
 * choices, timer ticks and typing go to engine_; the state to display comes in through Render,
 * which keeps a copy in shown_. The layout, font, menu and picture steps read that copy, so it
 * must be set before they run. LayOut places the fixed bands and then the answer area, whose
 * widgets RebuildAnswerArea swaps when the layout serial changes. Services missing from the
 * platform are created by the constructor before the engine, which holds references to them.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "model/geometry.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_services.h"
#include "ui/dialogs.h"
#include "ui/widgets.h"

namespace playerui {
namespace {

using player::AnswerLayout;

// Sizes in pixels. The navigation, name and marks bands add up to 30 + 20 + 27 = 77, which LayOut
// takes off the bottom of the window before sharing out the middle.
constexpr int kCountdownWidth = 41;
constexpr int kTickColumnWidth = 51;
constexpr int kSpacerHeight = 16;
constexpr int kNavigationHeight = 30;
constexpr int kNameBandHeight = 20;
constexpr int kMarksHeight = 27;
constexpr int kTickSize = 15;

const QColor kFace(240, 240, 240);
const QColor kGreen(0, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

// "Times New Roman" and "System" as this desktop has them.
const char* const kSerif = "Liberation Serif";
const char* const kSans = "Liberation Sans";

// Decodes the engine's strings as UTF-8, so accented letters survive the trip to the widgets.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Hands back the pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// A plain child widget lets its parent show through; the auto-fill flag is what makes the
// palette's Window colour visible.
QWidget* Panel(QWidget* parent, const char* name) {
  auto* w = Named(new QWidget(parent), name);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, kFace);
  w->setPalette(p);
  return w;
}

// Sets the colour in the three palette groups, so a widget looks the same when it is disabled or
// when its window loses the focus.
void Colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, role, c);
  w->setPalette(p);
}

// Starts on a 0 to 100 scale, which suits the two mark gauges; Render gives the vertical countdown
// gauge its own range. The percentage is written on horizontal gauges and left off the narrow
// vertical one.
QProgressBar* Gauge(QWidget* parent, const char* name, const QColor& colour, Qt::Orientation o) {
  auto* g = Named(new QProgressBar(parent), name);
  g->setOrientation(o);
  g->setRange(0, 100);
  g->setValue(0);
  g->setTextVisible(o == Qt::Horizontal);
  g->setFormat("%p%");
  g->setStyleSheet(QString("QProgressBar { border: 1px solid #808080; background: white; text-align: center; }"
                           "QProgressBar::chunk { background: %1; }")
                       .arg(colour.name()));
  return g;
}

// Painted at run time because a QPixmap needs the QApplication to exist, which rules out a
// file-level constant. 133 by 100 has the same 1.333 proportion that LayOut gives the picture box.
QPixmap DefaultPicture() {
  QPixmap pm(133, 100);
  pm.fill(QColor(224, 232, 240));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kNavy, 3));
  p.drawRoundedRect(QRectF(6, 6, 121, 88), 10, 10);
  QFont f(kSerif);
  f.setPixelSize(64);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, "?");
  return pm;
}

// The help page in the folder current at start, else the one installed beside the program.
QString HelpFile(const std::string& start_folder) {
  // The result may name a file that does not exist: the second path is returned without a check.
  const QString here = QDir(Q(start_folder)).filePath("testivo.html");
  if (QFileInfo::exists(here)) return here;
  return QDir(QCoreApplication::applicationDirPath()).filePath("testivo.html");
}

}  // namespace

// The order matters: services first, then widgets and menus, then the dialogs, the event filters
// and the engine. The handlers connected on the way capture this and read engine_ when a signal
// fires, so they may be connected while engine_ is still null.
TForm1::TForm1(PlayerPlatform platform) {
  setObjectName("TForm1");
  // Must come before the help service is made, since HelpFile searches this folder.
  if (platform.StartFolder.empty()) platform.StartFolder = QDir::currentPath().toStdString();
  // A service supplied by the caller is used as it is and stays the caller's. Otherwise the window
  // creates one, keeps it in an own_ member and puts the bare pointer in platform, so the engine
  // sees no difference.
  if (!platform.Dialogs) {
    auto dialogs = std::make_unique<platform::qt::QtDialogs>(this);
    dialogs->SetConfirmOverwrite(false);
    dialogs->SetErrorCaption("Testivo");
    platform.Dialogs = (own_dialogs_ = std::move(dialogs)).get();
  }
  if (!platform.Clock) platform.Clock = (own_clock_ = std::make_unique<platform::qt::SystemClock>()).get();
  if (!platform.Random) platform.Random = (own_random_ = std::make_unique<platform::qt::StdRandom>()).get();
  if (!platform.Help) {
    auto help = std::make_unique<platform::qt::QtHelp>(HelpFile(platform.StartFolder), this);
    help->Window()->setWindowTitle("Aide de Testivo");
    help->Window()->resize(360, 240);
    platform.Help = (own_help_ = std::move(help)).get();
  }
  if (!platform.Sound) platform.Sound = (own_sound_ = std::make_unique<platform::qt::QtSound>()).get();
  if (!platform.Files) platform.Files = (own_files_ = std::make_unique<player::DiskPlayerFiles>()).get();

  // Set on the window before its children exist; they inherit it unless ApplyFonts gives them
  // another. A pixel size keeps the text in step with the fixed band heights whatever the screen's
  // resolution.
  QFont system(kSans);
  system.setPixelSize(14);
  system.setBold(true);
  setFont(system);
  // Must be ready before the first LayOut, which ends in ShowPicture and falls back on this
  // pixmap.
  default_picture_ = DefaultPicture();

  BuildWidgets();
  BuildMenus();
  // The dialogs have the window as parent, so Qt deletes them with it. They are created once and
  // reused.
  nom_un_ = new TNomUn(this);
  nom_joueur_ = new TNomJoueur(this);
  chrono_ = new TForm3(this);
  commentaire_ = new TCommentaire(this);
  floating_ = new TForm2(this);
  // The floating picture follows the mouse over the picture box, the question and the answers.
  Image1_->installEventFilter(this);
  // Without mouse tracking Qt sends move events only while a button is held, and the floating
  // picture would not close when the mouse merely passes over these widgets.
  for (QWidget* w : {static_cast<QWidget*>(Memo1_), static_cast<QWidget*>(Memo2_), static_cast<QWidget*>(Memo3_),
                     static_cast<QWidget*>(Memo4_), Panel12_, StringGrid1_->viewport(), centralWidget()}) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  // A text edit receives mouse events on its viewport, so the filter has to sit there as well as
  // on the box itself.
  for (QTextEdit* m : {Memo1_, Memo2_, Memo3_, Memo4_}) {
    m->viewport()->setMouseTracking(true);
    m->viewport()->installEventFilter(this);
  }

  // The window passes itself as the first service. The engine gets references, not copies, so the
  // services must live as long as it does.
  engine_ = std::make_unique<player::PlayerEngine>(player::Services{
      *this, *platform.Dialogs, *platform.Clock, *platform.Random, *platform.Help, *platform.Sound, *platform.Files});
  // The dialog receives the engine's verdict as the return value, which is how a refused countdown
  // gets back to it.
  chrono_->OnOk = [this](int m, int s) { return engine_->ChronoOk(m, s); };

  resize(580, 430);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Runs once the engine, the widgets and the dialogs are in place, because the engine may call
  // back into the window from here on.
  engine_->FormCreate(platform.StartFolder);

  // One tick a second. It is created after FormCreate, so no tick can reach an engine that has not
  // been started.
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { engine_->Timer1Timer(); });
  timer1_->start();

  // A shortcut of its own, separate from the Aide menu entry: the enabled state that SyncMenus
  // gives that entry does not affect F1.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { engine_->Aide1Click(); });
}

TForm1::~TForm1() = default;

// Creates the widgets and connects them but places almost nothing: positions come from LayOut.
// Widgets whose visibility depends on the engine's state start hidden, and Render or
// RebuildAnswerArea shows them.
void TForm1::BuildWidgets() {
  auto* central = Panel(this, "Client");
  setCentralWidget(central);

  Panel2_ = Panel(central, "Panel2");
  Memo1_ = Named(new QTextEdit(Panel2_), "Memo1");
  Memo1_->setReadOnly(true);
  Memo1_->setFrameShape(QFrame::NoFrame);
  Memo1_->setFocusPolicy(Qt::NoFocus);
  Memo1_->setContextMenuPolicy(Qt::NoContextMenu);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Colour(Memo1_, QPalette::Base, kFace);
  Colour(Memo1_, QPalette::Text, kBlue);
  Image1_ = Named(new QLabel(Panel2_), "Image1");
  Image1_->setAlignment(Qt::AlignCenter);
  Named(new QWidget(Panel2_), "Panel5")->setGeometry(0, 0, 10, 10);
  Named(new QWidget(Panel2_), "Panel8")->setGeometry(0, 0, 10, 10);

  Panel12_ = Panel(central, "Panel12");
  // Able to take the keyboard focus so that RebuildAnswerArea can park it here when there is no
  // open answer to type.
  Panel12_->setFocusPolicy(Qt::StrongFocus);

  Panel9_ = Panel(central, "Panel9");
  Gauge3_ = Gauge(Panel9_, "Gauge3", kBlue, Qt::Vertical);
  Panel9_->hide();

  Panel14_ = Panel(central, "Panel14");
  // The index is captured by value, so a click reports 0 to 2 while the object names run from
  // Coche1 to Coche3.
  for (int i = 0; i < 3; ++i) {
    Coche_[i] = new TickBox(Panel14_);
    Coche_[i]->setObjectName(QString("Coche%1").arg(i + 1));
    connect(Coche_[i], &TickBox::clicked, this, [this, i] { engine_->CocheClick(i); });
  }
  DrawGrid1_ = Named(new TickColumn(Panel14_), "DrawGrid1");
  DrawGrid1_->hide();
  connect(DrawGrid1_, &TickColumn::rowClicked, this, [this](int row) { engine_->DrawGrid1SelectCell(row); });
  connect(DrawGrid1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(DrawGrid1_->mapToGlobal(p)); });

  Panel15_ = Panel(central, "Panel15");
  Memo2_ = Named(new QTextEdit(Panel15_), "Memo2");
  Memo3_ = Named(new QTextEdit(Panel15_), "Memo3");
  Memo4_ = Named(new QTextEdit(Panel15_), "Memo4");
  for (QTextEdit* m : {Memo2_, Memo3_, Memo4_}) {
    m->setAcceptRichText(false);
    // Arrange copies this margin into its scratch document; the two must agree or its line count
    // would be off.
    m->document()->setDocumentMargin(2);
    SetReadOnlyLook(m);
    m->hide();
  }
  // Key presses go to the text box itself, not to its viewport, so the typing check in eventFilter
  // depends on a filter here. The constructor installs the same filter again; Qt then keeps a
  // single one, so a key is not reported twice.
  Memo2_->installEventFilter(this);
  StringGrid1_ = Named(new QTableWidget(Panel15_), "StringGrid1");
  StringGrid1_->setColumnCount(3);
  StringGrid1_->horizontalHeader()->hide();
  StringGrid1_->verticalHeader()->hide();
  // The hidden columns hold data beside the visible statement: column 1 has V or F for its truth,
  // column 2 has V when it is ticked.
  StringGrid1_->setColumnHidden(1, true);
  StringGrid1_->setColumnHidden(2, true);
  StringGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1_->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1_->setFocusPolicy(Qt::NoFocus);
  StringGrid1_->setFrameShape(QFrame::NoFrame);
  // No scroll bars: LayOutAnswers derives the row height from the panel height and the number of
  // rows.
  StringGrid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1_->setWordWrap(true);
  StringGrid1_->setContextMenuPolicy(Qt::CustomContextMenu);
  StringGrid1_->hide();
  // For a scroll area this signal gives the position in viewport coordinates, so the viewport does
  // the mapping to the screen.
  connect(StringGrid1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(StringGrid1_->viewport()->mapToGlobal(p)); });

  Panel4_ = Panel(central, "Panel4");
  Panel4_->setMouseTracking(true);
  Panel4_->installEventFilter(this);
  SSRep_ = Named(new ClickLabel("PASSAGE SANS REPONSE", Panel4_), "SSRep");
  Suite_ = Named(new ClickLabel("QUESTION SUIVANTE", Panel4_), "Suite");
  connect(SSRep_, &ClickLabel::clicked, this, [this] { engine_->SsRepClick(); });
  connect(Suite_, &ClickLabel::clicked, this, [this] { engine_->SuiteClick(); });

  Panel3_ = Panel(central, "Panel3");
  Label1_ = Named(new QLabel(Panel3_), "Label1");
  Label2_ = Named(new QLabel(Panel3_), "Label2");
  Label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (auto [label, colour] : {std::pair{Label1_, kGreen}, std::pair{Label2_, kNavy}}) {
    label->setAutoFillBackground(true);
    Colour(label, QPalette::Window, colour);
    Colour(label, QPalette::WindowText, Qt::white);
    label->hide();
  }

  Panel1_ = Panel(central, "Panel1");
  Gauge2_ = Gauge(Panel1_, "Gauge2", kGreen, Qt::Horizontal);
  Gauge1_ = Gauge(Panel1_, "Gauge1", kBlue, Qt::Horizontal);
  Note2_ = Named(new QLabel(Panel1_), "Note2");
  Note_ = Named(new QLabel(Panel1_), "Note");
  Colour(Note2_, QPalette::WindowText, kGreen);
  Colour(Note_, QPalette::WindowText, kBlue);
  Note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QWidget* w : {static_cast<QWidget*>(Gauge1_), static_cast<QWidget*>(Gauge2_), static_cast<QWidget*>(Note_),
                     static_cast<QWidget*>(Note2_)})
    w->hide();
  // Uses the default shown_ at this point; Render applies the fonts again on its first call.
  ApplyFonts();
}

// Qt flips a checkable entry by itself when it is clicked. The ticks that count are those
// SyncMenus sets from the engine's settings at each Render, so no exclusive action groups are
// needed.
void TForm1::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& text, bool checkable = false) {
    auto* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(checkable);
    return a;
  };
  Fichier1_ = Named(menuBar()->addMenu("&Fichier"), "Fichier1");
  Ouvrir1_ = add(Fichier1_, "Ouvrir1", "&Ouvrir un questionnaire");
  Fermer1_ = add(Fichier1_, "Fermer1", "&Fermer le questionnaire");
  Quitter1_ = add(Fichier1_, "Quitter1", "&Quitter Testivo");
  connect(Ouvrir1_, &QAction::triggered, this, [this] { engine_->Ouvrir(); });
  connect(Fermer1_, &QAction::triggered, this, [this] { engine_->Fermer1Click(); });
  connect(Quitter1_, &QAction::triggered, this, [this] { engine_->Quitter(); });

  Options1_ = Named(menuBar()->addMenu("&Options"), "Options1");
  Police1_ = Named(Options1_->addMenu("&Police ..."), "Police1");
  // The accented letter is written as its two UTF-8 bytes, so the source encoding does not matter.
  // A hex escape runs on through any following hex digit: it ends here because the next letter is
  // s, but an a to f there would be swallowed.
  Trsgrandepolice1_ = add(Police1_, "Trsgrandepolice1", QString::fromUtf8("&Tr\xC3\xA8s grande police"), true);
  Grandepolice1_ = add(Police1_, "Grandepolice1", "&Grande police", true);
  Moyennepolice1_ = add(Police1_, "Moyennepolice1", "&Moyenne police", true);
  Petitepolice1_ = add(Police1_, "Petitepolice1", "&Petite police", true);
  using quizdata::FontSize;
  // The value is copied into a new name because C++17 does not let a lambda capture a structured
  // binding directly. The copy also outlives the loop, as the handler needs.
  for (auto [a, size] : {std::pair{Trsgrandepolice1_, FontSize::TresGrande}, std::pair{Grandepolice1_, FontSize::Grande},
                         std::pair{Moyennepolice1_, FontSize::Moyenne}, std::pair{Petitepolice1_, FontSize::Petite}})
    connect(a, &QAction::triggered, this, [this, s = size] { engine_->FontClick(s); });
  Options1_->addSeparator();
  Ordre_ = add(Options1_, "Ordre", "&Ordre", true);
  Desordre_ = add(Options1_, "Desordre", QString::fromUtf8("&D\xC3\xA9sordre"), true);
  connect(Ordre_, &QAction::triggered, this, [this] { engine_->OrdreClick(); });
  connect(Desordre_, &QAction::triggered, this, [this] { engine_->DesordreClick(); });
  Options1_->addSeparator();
  // Created without text; SyncMenus fills in both captions from the engine's state.
  joueur1_ = add(Options1_, "joueur1", "", true);
  joueur2_ = add(Options1_, "joueur2", "", true);
  connect(joueur1_, &QAction::triggered, this, [this] { engine_->joueur1Click(); });
  connect(joueur2_, &QAction::triggered, this, [this] { engine_->joueur2Click(); });
  Options1_->addSeparator();
  Correction1_ = add(Options1_, "Correction1", "&Correction", true);
  Correctionaveccommentaire1_ = add(Options1_, "Correctionaveccommentaire1", "Correction &avec commentaire", true);
  connect(Correction1_, &QAction::triggered, this, [this] { engine_->Correction1Click(); });
  connect(Correctionaveccommentaire1_, &QAction::triggered, this,
          [this] { engine_->Correctionaveccommentaire1Click(); });
  Chrono1_ = add(Options1_, "Chrono1", "C&hrono", true);
  connect(Chrono1_, &QAction::triggered, this, [this] { engine_->Chrono1Click(); });
  Options1_->addSeparator();
  Ecran1_ = Named(Options1_->addMenu("&Ecran"), "Ecran1");
  Normal1_ = add(Ecran1_, "Normal1", "&Normal");
  Maxi1_ = add(Ecran1_, "Maxi1", "&Maxi");
  connect(Normal1_, &QAction::triggered, this, [this] { engine_->Normal1Click(); });
  connect(Maxi1_, &QAction::triggered, this, [this] { engine_->Maxi1Click(); });
  Note1_ = Named(Options1_->addMenu("&Evaluation"), "Note1");
  Notesur201_ = add(Note1_, "Notesur201", "&Note sur 20", true);
  Pourcentage1_ = add(Note1_, "Pourcentage1", "&Pourcentage", true);
  Aucune1_ = add(Note1_, "Aucune1", "&Aucune", true);
  using quizdata::Evaluation;
  for (auto [a, e] : {std::pair{Notesur201_, Evaluation::Note}, std::pair{Pourcentage1_, Evaluation::Pourcentage},
                      std::pair{Aucune1_, Evaluation::Aucune}})
    connect(a, &QAction::triggered, this, [this, ev = e] { engine_->EvaluationClick(ev); });
  Options1_->addSeparator();
  Menudedpart1_ = add(Options1_, "Menudedpart1", QString::fromUtf8("&Menu de d\xC3\xA9part ..."));
  Menudedpart1_->setEnabled(false);  // the start menu is not part of this window yet
  Bilan1_ = add(Options1_, "Bilan1", "Choisir un fichier &Bilan ...");
  connect(Bilan1_, &QAction::triggered, this, [this] { engine_->Bilan1Click(); });

  Aide1_ = menuBar()->addAction("&Aide");
  Aide1_->setObjectName("Aide1");
  connect(Aide1_, &QAction::triggered, this, [this] { engine_->Aide1Click(); });
}

// ---- layout ----

void TForm1::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  LayOut();
}

// Example with a client area of 580 by 400: the top band is 80 high, the picture box 60 high and
// 80 wide with its left edge at 490, and the question text 470 wide, leaving a gap of 10. The
// bottom bands start at 323 and the middle runs from 96 for 227 pixels.
void TForm1::LayOut() {
  QWidget* c = centralWidget();
  const int W = c->width(), H = c->height();
  const int top = player::RoundEven(H / 5.0);
  Panel2_->setGeometry(0, 0, W, top);
  const int image_h = std::max(0, top - 20);
  const int image_w = player::RoundEven(image_h * 1.333);
  Image1_->setGeometry(W - 10 - image_w, 10, image_w, image_h);
  Memo1_->setGeometry(10, 10, std::max(0, W - image_w - 30), image_h);
  Panel12_->setGeometry(0, top, W, kSpacerHeight);

  const int bottom = H - kMarksHeight - kNameBandHeight - kNavigationHeight;
  Panel4_->setGeometry(0, bottom, W, kNavigationHeight);
  Panel3_->setGeometry(0, bottom + kNavigationHeight, W, kNameBandHeight);
  Panel1_->setGeometry(0, H - kMarksHeight, W, kMarksHeight);

  const int mid_top = top + kSpacerHeight;
  const int mid_h = std::max(0, bottom - mid_top);
  int x = 0;
  // isHidden rather than !isVisible: before the window itself is shown, isVisible is false for
  // every child, and the column would lose its room in the first layout.
  if (!Panel9_->isHidden()) {
    Panel9_->setGeometry(0, mid_top, kCountdownWidth, mid_h);
    Gauge3_->setGeometry(10, 10, kCountdownWidth - 20, std::max(0, mid_h - 20));
    x = kCountdownWidth;
  }
  // Without its tick column (an open question) the answer area takes the room.
  if (!Panel14_->isHidden()) {
    Panel14_->setGeometry(x, mid_top, kTickColumnWidth, mid_h);
    x += kTickColumnWidth;
  }
  Panel15_->setGeometry(x, mid_top, std::max(0, W - x), mid_h);

  // The labels must take their natural size first, since the centring and the right alignment
  // below read it.
  SSRep_->adjustSize();
  Suite_->adjustSize();
  SSRep_->move(kCountdownWidth, (kNavigationHeight - SSRep_->height()) / 2);
  Suite_->move(W - Suite_->width() - 10, (kNavigationHeight - Suite_->height()) / 2);
  // Both labels cover the whole band, so when both are visible the one higher in the stacking
  // order hides the other.
  Label1_->setGeometry(0, 0, W, kNameBandHeight);
  Label2_->setGeometry(0, 0, W, kNameBandHeight);
  // Only one of mark and gauge shows at a time, so each pair shares its end of the band.
  Gauge2_->setGeometry(4, 3, 150, kMarksHeight - 6);
  Note2_->setGeometry(8, 0, 80, kMarksHeight);
  Gauge1_->setGeometry(W - 154, 3, 150, kMarksHeight - 6);
  Note_->setGeometry(W - 88, 0, 80, kMarksHeight);
  // Comes after Panel15_ and Panel14_ have their sizes, because the answers are measured from
  // Panel15_. The picture is redone last because its box may have changed size.
  LayOutAnswers();
  ShowPicture();
}

// Shares the height of Panel15_ between the answer boxes and centres a tick box beside each. With
// a height of 227, three choices get 75 each and leave 2 pixels at the bottom; two choices get
// 113. Boxes the layout does not use are still moved, but RebuildAnswerArea keeps them hidden.
void TForm1::LayOutAnswers() {
  const int w = Panel15_->width(), h = Panel15_->height();
  const int tick_x = player::Centred(kTickColumnWidth, kTickSize);
  QTextEdit* memos[] = {Memo2_, Memo3_, Memo4_};
  const AnswerLayout layout = shown_.Layout;
  const int boxes = layout == AnswerLayout::TwoChoice ? 2 : layout == AnswerLayout::Open ? 1 : 3;
  const int box_h = layout == AnswerLayout::Open ? h : h / boxes;
  for (int i = 0; i < 3; ++i) {
    memos[i]->setGeometry(0, i * box_h, w, box_h);
    Coche_[i]->move(tick_x, i * box_h + player::Centred(box_h, kTickSize));
  }
  StringGrid1_->setGeometry(0, 0, w, h);
  DrawGrid1_->setGeometry(0, 0, kTickColumnWidth, h);
  const int rows = StringGrid1_->rowCount();
  if (rows > 0) {
    // The grid line is added to the text height here, so the row pitch is the sum of both. The
    // rows > 0 test keeps an empty list out of ListRowHeight.
    const int pitch = player::ListRowHeight(h, rows) + player::kGridLineWidth;
    StringGrid1_->setColumnWidth(0, w);
    for (int r = 0; r < rows; ++r) StringGrid1_->setRowHeight(r, pitch);
  }
  // The choice texts are set again because their leading blank lines depend on the box size and
  // the font. An open answer is left out on purpose: setting its text here would wipe what the
  // student has typed.
  if (layout == AnswerLayout::TwoChoice || layout == AnswerLayout::ThreeChoice) {
    for (int i = 0; i < boxes; ++i) Arrange(memos[i], Q(shown_.AnswerTexts[i]));
  }
}

// Places a text in its box by putting blank lines in front of it. The text is first laid out in a
// scratch document with the same font and margin to count its wrapped lines. With a result of 2,
// "Oui" becomes two newlines followed by "Oui".
void TForm1::Arrange(QTextEdit* box, const QString& text) {
  QTextDocument doc;
  doc.setDefaultFont(box->font());
  doc.setDocumentMargin(box->document()->documentMargin());
  doc.setPlainText(text);
  doc.setTextWidth(std::max(1, box->width() - 2));
  doc.size();  // lays the text out
  int lines = 0;
  // Counts lines after wrapping, not paragraphs: a paragraph wrapped over three lines adds 3. An
  // empty one counts as at least 1.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines += std::max(1, b.layout()->lineCount());
  const int blank = player::ArrangementBlankLines(box->height(), QFontMetrics(box->font()).lineSpacing(), lines);
  // A negative count is taken to mean the text does not fit: it goes in without padding, and the
  // box gets a frame and a scroll bar.
  if (blank < 0) {
    box->setFrameShape(QFrame::Box);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(text);
  } else {
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(QString(blank, '\n') + text);
  }
  box->verticalScrollBar()->setValue(0);
}

// Makes a box look like plain text on the panel. SetTypingLook is its counterpart, so a property
// added to one usually needs its opposite in the other. setReadOnly resets the interaction flags,
// so they must be set after it or the text could still be selected.
void TForm1::SetReadOnlyLook(QTextEdit* box) {
  box->setContextMenuPolicy(Qt::NoContextMenu);  // the window's pop-up menu instead
  box->setReadOnly(true);
  box->setTextInteractionFlags(Qt::NoTextInteraction);
  box->setCursorWidth(0);
  box->setFrameShape(QFrame::NoFrame);
  box->setFocusPolicy(Qt::NoFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->viewport()->setCursor(Qt::ArrowCursor);
  Colour(box, QPalette::Base, kFace);
}

// Undoes SetReadOnlyLook for the open answer. The horizontal scroll bar policy is not touched and
// stays off.
void TForm1::SetTypingLook(QTextEdit* box) {
  box->setContextMenuPolicy(Qt::DefaultContextMenu);
  box->setReadOnly(false);
  box->setTextInteractionFlags(Qt::TextEditorInteraction);
  box->setCursorWidth(1);
  box->setFrameShape(QFrame::Box);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->viewport()->setCursor(Qt::IBeamCursor);
  Colour(box, QPalette::Base, Qt::white);
}

// Until the engine reports FontApplied the texts use a fixed 15 pixels; afterwards the size comes
// in points from the chosen setting. Callers must lay the answers out again after this, because
// line counts and padding depend on the font.
void TForm1::ApplyFonts() {
  QFont question(kSerif);
  QFont answers(kSerif);
  if (shown_.FontApplied) {
    question.setPointSize(player::FontPoints(shown_.Settings.Font));
    answers.setPointSize(player::FontPoints(shown_.Settings.Font));
  } else {
    question.setPixelSize(15);
    answers.setPixelSize(15);
  }
  question.setBold(true);
  Memo1_->setFont(question);
  for (QTextEdit* m : {Memo2_, Memo3_, Memo4_}) m->setFont(answers);
  StringGrid1_->setFont(answers);
}

void TForm1::ShowPicture() {
  // picture_ is null when there is no path and also when the file could not be loaded, so both
  // cases show the default picture.
  const QPixmap& pm = picture_.isNull() ? default_picture_ : picture_;
  const QSize box = Image1_->size();
  // Before the first layout the box may have no area, and scaling to it would give a null pixmap.
  // LayOut calls again once the box has a size.
  if (box.isEmpty()) return;
  // A picture larger than its box is fitted to it; a smaller one keeps its size.
  if (pm.width() > box.width() || pm.height() > box.height()) {
    // The proportions are kept: in a box of 80 by 60, a picture of 400 by 200 becomes 80 by 40.
    // The path appears as a tooltip just for reduced pictures.
    Image1_->setPixmap(pm.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1_->setToolTip(Q(shown_.PicturePath));
  } else {
    Image1_->setPixmap(pm);
    Image1_->setToolTip(QString());
  }
}

// ---- drawing the engine's screen ----

void TForm1::RebuildAnswerArea() {
  // Switches the answer area to the layout in shown_. Visibility and row count are settled first,
  // because LayOut reads both, and the focus is given last.
  const AnswerLayout l = shown_.Layout;
  const bool choice = l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice;
  // Starts from the read-only look, since Memo2_ may still have the typing look and the text of an
  // earlier open answer.
  for (QTextEdit* m : {Memo2_, Memo3_, Memo4_}) {
    SetReadOnlyLook(m);
    m->clear();
  }
  Memo2_->setVisible(choice || l == AnswerLayout::Open);
  Memo3_->setVisible(choice);
  Memo4_->setVisible(l == AnswerLayout::ThreeChoice);
  Coche_[0]->setVisible(choice);
  Coche_[1]->setVisible(choice);
  Coche_[2]->setVisible(l == AnswerLayout::ThreeChoice);
  Panel14_->setVisible(l != AnswerLayout::Open);
  const bool list = l == AnswerLayout::List;
  StringGrid1_->clearContents();
  // Zero rows outside the list layout, so that LayOutAnswers skips the row sizing.
  StringGrid1_->setRowCount(list ? static_cast<int>(shown_.Statements.size()) : 0);
  for (int r = 0; list && r < StringGrid1_->rowCount(); ++r) {
    StringGrid1_->setItem(r, 0, new QTableWidgetItem(Q(shown_.Statements[r])));
    StringGrid1_->setItem(r, 1, new QTableWidgetItem(shown_.StatementTrue[r] ? "V" : "F"));
    // Column 2 needs an item now, even an empty one: Render writes the tick into an existing item
    // and creates none.
    StringGrid1_->setItem(r, 2, new QTableWidgetItem(""));
  }
  StringGrid1_->setVisible(list);
  DrawGrid1_->setVisible(list);
  LayOut();
  // The typing look is applied after the loop above made the box read-only; the other way round
  // the student could not type.
  if (l == AnswerLayout::Open) {
    SetTypingLook(Memo2_);
    Memo2_->setFocus();
  } else {
    // Takes the keyboard away from a box that was used for typing.
    Panel12_->setFocus();
  }
}

// Brings the widgets into line with the given state. Costly or disruptive steps run when their
// part has changed; the cheap setters run every time. The first call counts as a change of fonts,
// countdown and picture, since shown_ holds nothing drawn yet.
void TForm1::Render(const player::Screen& s) {
  const bool first = !rendered_;
  rendered_ = true;
  const bool fonts_changed =
      first || s.FontApplied != shown_.FontApplied || s.Settings.Font != shown_.Settings.Font;
  const bool countdown_changed = first || s.CountdownVisible != shown_.CountdownVisible;
  const bool picture_changed = first || s.PicturePath != shown_.PicturePath;
  // The comparisons above need the old state and the helpers below read the new one, so the copy
  // has to sit between them.
  shown_ = s;

  setWindowTitle(Q(s.Caption));
  // Setting the same text again would send the question back to its first line while the student
  // is scrolling through it.
  if (Memo1_->toPlainText() != Q(s.QuestionText)) Memo1_->setPlainText(Q(s.QuestionText));
  Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (picture_changed) {
    // The floating copy would still show the previous picture, so it is closed even if pinned.
    floating_->close();
    picture_ = s.PicturePath.empty() ? QPixmap() : QPixmap(Q(s.PicturePath));
    ShowPicture();
  }
  // Before the layout steps: Arrange measures with the fonts the boxes have at that moment.
  if (fonts_changed) ApplyFonts();
  if (countdown_changed) {
    Panel9_->setVisible(s.CountdownVisible);
    LayOut();
  }
  // The serial, not the layout kind, triggers a rebuild, so two questions of the same kind in a
  // row still refresh the area. An unchanged serial must not rebuild, because that clears the open
  // answer being typed. New answer texts therefore need a new serial.
  if (s.LayoutSerial != shown_serial_) {
    shown_serial_ = s.LayoutSerial;
    RebuildAnswerArea();
  } else if (fonts_changed) {
    LayOutAnswers();
  }

  const int window_w = width();
  for (int i = 0; i < 3; ++i) {
    Coche_[i]->SetMarks(s.Boxes[i], player::TickPenWidth(window_w));
    Coche_[i]->setEnabled(s.TickBoxesEnabled);
  }
  DrawGrid1_->SetRows(s.Rows, player::ListPenWidth(window_w));
  // Stops at the shorter of the two lists, as the table and the engine's rows may differ in
  // length.
  for (int r = 0; r < StringGrid1_->rowCount() && r < static_cast<int>(s.Rows.size()); ++r)
    if (auto* item = StringGrid1_->item(r, 2)) item->setText(s.Rows[r].Ticked ? "V" : "");

  Suite_->setVisible(s.SuiteVisible);
  Suite_->setEnabled(s.SuiteEnabled);
  SSRep_->setVisible(s.SsRepVisible);
  SSRep_->setEnabled(s.SsRepEnabled);

  // A progress bar with the range 0 to 0 turns into a busy indicator, hence the upper bound of at
  // least 1. Qt ignores a value above the range, so it is capped: position 31 of 30 shows as 30.
  Gauge3_->setRange(0, std::max(1, s.CountdownMax));
  Gauge3_->setValue(std::min(s.CountdownPosition, std::max(1, s.CountdownMax)));

  Note_->setText(Q(s.NoteText));
  Note2_->setText(Q(s.Note2Text));
  Note_->setVisible(s.NoteVisible);
  Note2_->setVisible(s.Note2Visible);
  Gauge1_->setValue(s.Gauge1);
  Gauge2_->setValue(s.Gauge2);
  Gauge1_->setVisible(s.Gauge1Visible);
  Gauge2_->setVisible(s.Gauge2Visible);

  Label1_->setText(Q(s.Label1));
  Label2_->setText(Q(s.Label2));
  Label1_->setVisible(s.Label1Visible);
  Label2_->setVisible(s.Label2Visible);

  SyncMenus();

  // Answers on screen: the window keeps its size.
  if (s.Layout != AnswerLayout::None) {
    // Fixing the size sets the minimum and the maximum together, so both have to be replaced below
    // before the user can resize the window again.
    setFixedSize(size());
  } else {
    setMinimumSize(320, 260);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

// Copies the engine's settings into the menus. setChecked emits toggled but not triggered, and the
// handlers listen to triggered, so nothing here calls back into the engine.
void TForm1::SyncMenus() {
  const quizdata::RunSettings& st = shown_.Settings;
  Fermer1_->setEnabled(shown_.FermerEnabled);
  Options1_->setEnabled(st.OptionsMenuEnabled);
  Options1_->menuAction()->setEnabled(st.OptionsMenuEnabled);
  Aide1_->setEnabled(st.HelpMenuEnabled);
  using quizdata::FontSize;
  Trsgrandepolice1_->setChecked(st.Font == FontSize::TresGrande);
  Grandepolice1_->setChecked(st.Font == FontSize::Grande);
  Moyennepolice1_->setChecked(st.Font == FontSize::Moyenne);
  Petitepolice1_->setChecked(st.Font == FontSize::Petite);
  Ordre_->setChecked(st.InOrder);
  Desordre_->setChecked(!st.InOrder);
  joueur1_->setText(Q(shown_.OneStudentCaption));
  joueur2_->setText(Q(shown_.TwoStudentsCaption));
  // Any number other than 2 counts as one student, so exactly one of the two entries is ticked.
  // AskNames draws the same line.
  joueur1_->setChecked(st.Students != 2);
  joueur2_->setChecked(st.Students == 2);
  for (QAction* a : {Ordre_, Desordre_, joueur1_, joueur2_}) a->setEnabled(shown_.RunChoicesEnabled);
  Correction1_->setChecked(st.Correction);
  Correctionaveccommentaire1_->setChecked(st.CorrectionWithComment);
  Chrono1_->setChecked(st.Chrono);
  Notesur201_->setChecked(st.Mark == quizdata::Evaluation::Note);
  Pourcentage1_->setChecked(st.Mark == quizdata::Evaluation::Pourcentage);
  Aucune1_->setChecked(st.Mark == quizdata::Evaluation::Aucune);
  Bilan1_->setText(Q(shown_.BilanCaption));
}

// ---- requests of the engine ----

std::string TForm1::OpenAnswerText() { return Memo2_->toPlainText().toStdString(); }

// Blocks until the dialog is answered; a cancelled dialog gives the engine an empty result.
std::optional<player::NameFields> TForm1::AskNames(const player::NameRequest& request) {
  if (request.Students == 2) return nom_joueur_->Ask(request);
  return nom_un_->Ask(request);
}

void TForm1::ShowComment(const std::string& text) { commentaire_->Show(Q(text)); }

// Returns at once. The values chosen reach the engine later, through the OnOk handler set in the
// constructor.
void TForm1::OpenChronoDialog(int minutes, int seconds) { chrono_->Open(minutes, seconds); }

void TForm1::SetWindowState(quizdata::WindowState state) {
  if (shown_.Layout != AnswerLayout::None) return;  // the size is held while answers are shown
  if (state == quizdata::WindowState::Maxi)
    showMaximized();
  else
    showNormal();
}

std::optional<std::string> TForm1::ShowStartMenu() { return std::nullopt; }

void TForm1::CloseWindow() { close(); }

// Reached from the title bar as well as from CloseWindow. When the engine is already closing, the
// short-circuit skips FormClose, so it is not consulted a second time; otherwise its answer
// decides whether the window goes.
void TForm1::closeEvent(QCloseEvent* e) {
  if (engine_->Closing() || engine_->FormClose()) {
    // Neither of these blocks the window, so they may still be open when it closes.
    chrono_->close();
    floating_->close();
    e->accept();
  } else {
    e->ignore();
  }
}

// The text boxes have their own context menu turned off, so a right click on them travels up to
// the window and ends here. The table and the tick column call ShowPopup through their own
// signals.
void TForm1::contextMenuEvent(QContextMenuEvent* e) { ShowPopup(e->globalPos()); }

// Built afresh at each use, so the enabled states are those of the moment. exec waits for the
// choice and returns null when the menu is dismissed, which matches none of the entries and does
// nothing. The actions belong to the local menu and must not be kept after the return.
void TForm1::ShowPopup(const QPoint& global) {
  QMenu menu(this);
  menu.setObjectName("PopupMenu1");
  QAction* suite = menu.addAction("&Suite");
  menu.addSeparator();
  QAction* fermer = menu.addAction("&Fermer");
  QAction* quitter = menu.addAction("&Quitter");
  suite->setEnabled(engine_->PopupSuiteEnabled());
  fermer->setEnabled(engine_->PopupFermerEnabled());
  QAction* chosen = menu.exec(global);
  if (chosen == suite)
    engine_->SuiteClick();
  else if (chosen == fermer)
    engine_->Fermer1Click();
  else if (chosen == quitter)
    engine_->Quitter();
}

// Watches events without consuming them: whatever happens here, the event goes on to the base
// class and then to its widget.
bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Memo2_ && e->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(e);
    // Arrow keys and lone modifiers carry no text and are not reported; Backspace is named so that
    // it counts whatever its text. The filter runs before the box handles the key, so
    // OpenAnswerText would still return the text without this keystroke.
    if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace) engine_->Memo2KeyPress();
  }
  // picture_ is null while the default picture is shown, so that one does not float.
  if (watched == Image1_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Enter) &&
      !picture_.isNull()) {
    // Screen coordinates of a point 10 pixels in from the window's top right corner. In a window
    // 580 wide that is x = 570, the right edge LayOut gives the picture box.
    const QPoint top_right = mapToGlobal(QPoint(width() - 10, 10));
    floating_->ShowPicture(picture_, top_right.x(), top_right.y());
  }
  // Image1_ is left out because the picture must stay open while the mouse is over its box.
  // Panel4_ is left out too, so moving over the navigation band leaves the picture alone.
  if (e->type() == QEvent::MouseMove && watched != Image1_ && watched != Panel4_) {
    // Over the window's own background the picture goes even when pinned.
    if (watched == centralWidget())
      floating_->close();
    else
      floating_->CloseUnlessPinned();
  }
  // A move seen by the band itself means the mouse is on neither label, so both lose their
  // highlight.
  if (watched == Panel4_ && e->type() == QEvent::MouseMove) {
    SSRep_->SetHighlighted(false);
    Suite_->SetHighlighted(false);
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace playerui
