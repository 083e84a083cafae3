/*
 * Turns a spreadsheet's can readings and typed test fields into a data-grid file, showing the
 * outcome before anything is written. The constructor parses the readings once; from then on each
 * change to a control runs UpdatePreview, which collects the fields through TypedFields, builds
 * the grid, draws it and sets the fault text. `fault_` decides whether Import is enabled, and
 * while it is empty `preview_` and `checks_` both hold values. ImportCommand refreshes that state
 * once more, writes the grid, reads it back and closes the dialog only if the two agree.
 */
#include "dialogs/import_csv_frm.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/host.h"
#include "dialogs/dialog_rules.h"
#include "draw/canvas.h"
#include "draw/grid_file_view.h"
#include "draw/qt_text.h"
#include "files/atomic_file.h"
#include "platform/canvas_widget.h"
#include "platform/help_context.h"

namespace {

constexpr int kHelpContext = 1204;
// The header picture, as the Modify File window's.
constexpr int kHeaderWidth = 353, kHeaderHeight = 129;

std::string Typed(const QLineEdit* field)
{
    // Blanks at both ends go, so a field holding only spaces counts as empty.
    return field->text().trimmed().toStdString();
}

// A typed number: decimal point or comma, nothing else around it.
std::optional<double> TypedNumber(const QLineEdit* field)
{
    std::string text = Typed(field);
    // A comma is always the decimal mark, never a thousands mark: "1,5" reads as 1.5 and "1,200"
    // as 1.2.
    std::replace(text.begin(), text.end(), ',', '.');
    // Signs and exponents are refused here, and so are the words "inf" and "nan", which from_chars
    // would take as numbers.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too: "1.2.3" gives 1.2 with ".3" left over and is refused.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The name is joined to the target directory, so a separator, "." or ".." would lead out of it or
// name no file.
bool PlainName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

} // namespace

ImportCsv_Frm::ImportCsv_Frm(const std::string& csvPath, const std::string& csv, const std::string& dir, bool metric,
                             Host& host, QWidget* parent)
    : QDialog(parent), csvPath_(csvPath), dir_(dir), host_(host), gridCanvas_(std::make_unique<Canvas>()),
      headerCanvas_(std::make_unique<Canvas>(kHeaderWidth, kHeaderHeight))
{
    setObjectName("ImportCsv_Frm");
    setWindowTitle("Import CSV - " + QString::fromStdString(std::filesystem::path(csvPath).filename().string()));
    SetHelpContext(this, kHelpContext);
    headerCanvas_->SetScale(0, 0.5f, 40, 8.5f);
    // A spreadsheet that cannot be read does not stop the dialog from opening: the message is kept
    // in `readFault_`, and UpdatePreview starts from it every time, so Import stays disabled
    // whatever is typed.
    try {
        readings_ = ReadCsvReadings(csv, csvPath);
    } catch (const GridImportError& e) {
        readFault_ = e.what();
    }
    BuildControls();
    optUnits_[metric ? 1 : 0]->setChecked(true);
    // The file's name from the spreadsheet's, as the format's old names go.
    std::string stem = std::filesystem::path(csvPath).stem().string();
    // Only letters and digits stay, then capitals, then the first eight: "northfield-2.csv"
    // proposes NORTHFIE. A stem with none of them leaves the field empty, which PlainName refuses.
    stem.erase(std::remove_if(stem.begin(), stem.end(), [](unsigned char c) { return !std::isalnum(c); }), stem.end());
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    txtName_->setText(QString::fromStdString(stem.substr(0, 8)));
    // Called outright because setting the name signals no change when the proposed name is empty.
    UpdatePreview();
}

// The canvases are members and go before the base class deletes the child widgets, so the widgets
// must let go of them first.
ImportCsv_Frm::~ImportCsv_Frm()
{
    picPreview_->SetCanvas(nullptr);
    picHeader_->SetCanvas(nullptr);
}

const Canvas& ImportCsv_Frm::Densogram() const
{
    return *gridCanvas_;
}

const Canvas& ImportCsv_Frm::Header() const
{
    return *headerCanvas_;
}

void ImportCsv_Frm::BuildControls()
{
    setFont(DialogFont());
    auto* form = new QFormLayout;
    // Adds a labelled line edit whose every change refreshes the preview. `width` is the most
    // characters it takes, not a size on the screen; 0 sets no limit.
    auto field = [&](const char* name, const char* label, int width = 0) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        if (width > 0)
            edit->setMaxLength(width);
        form->addRow(label, edit);
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
        return edit;
    };
    auto* units = new QHBoxLayout;
    const char* unitNames[] = {"&English (ft, 1/1000 in)", "&Metric (m, 1/10 mm)"};
    // The index carries meaning: 0 is English and 1 metric, and the rest of the class reads the
    // units from button 1 alone. Switching units toggles both buttons, so the preview is made
    // twice.
    for (int i = 0; i < 2; ++i) {
        optUnits_[i] = new QRadioButton(unitNames[i], this);
        optUnits_[i]->setObjectName(QStringLiteral("Opt_Units(%1)").arg(i));
        units->addWidget(optUnits_[i]);
        connect(optUnits_[i], &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    }
    form->addRow("Units", units);
    txtSpacing_ = field("Txt_Spacing", "Can &spacing");
    txtMinutes_ = field("Txt_Minutes", "Test &time (minutes)", 4);
    cmbDepth_ = new QComboBox(this);
    cmbDepth_->setObjectName("Cmb_Depth");
    // The order must match the values of DepthUnit, since TypedFields casts the chosen index
    // straight to it.
    cmbDepth_->addItems({"The file's (1/1000 in or 1/10 mm)", "Inches", "Millimetres"});
    form->addRow("&Readings in", cmbDepth_);
    connect(cmbDepth_, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    chkHead_ = new QCheckBox("&Head stated (else a reading of 9999 marks it)", this);
    chkHead_->setObjectName("Chk_Head");
    form->addRow(chkHead_);
    connect(chkHead_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    txtHeadRow_ = field("Txt_Head_Row", "Head row");
    txtHeadCol_ = field("Txt_Head_Col", "Head column");
    txtFlow_ = field("Txt_Flow", "&Flow", 7);
    txtArc_ = field("Txt_Arc", "&Arc (degrees)", 4);
    // This already signals a change while later controls are still null; UpdatePreview returns
    // early because `cmdImport_` is not yet made.
    txtArc_->setText("360");
    txtMaker_ = field("Txt_Maker", "Ma&nufacturer", 20);
    txtModel_ = field("Txt_Model", "Mode&l", 5);
    txtNozzle_ = field("Txt_Nozzle", "No&zzle", 20);
    txtPressure_ = field("Txt_Pressure", "&Pressure", 9);
    txtTestedBy_ = field("Txt_Tested_By", "Tested &by", 20);
    txtDate_ = field("Txt_Date", "Test &date", 8);
    txtNote_ = field("Txt_Note", "N&ote", 5);
    auto* name = new QHBoxLayout;
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName("Txt_Name");
    lblExtension_ = new QLabel(this);
    lblExtension_->setObjectName("Lbl_Extension");
    name->addWidget(txtName_);
    name->addWidget(lblExtension_);
    auto* nameLabel = new QLabel("Fil&e name", this);
    nameLabel->setBuddy(txtName_);
    form->addRow(nameLabel, name);
    connect(txtName_, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });

    picPreview_ = new CanvasWidget(this);
    picPreview_->setObjectName("Pic_Preview");
    picPreview_->SetCanvas(gridCanvas_.get());
    picHeader_ = new CanvasWidget(this);
    picHeader_->setObjectName("Pic_Header");
    picHeader_->SetCanvas(headerCanvas_.get());
    picHeader_->setFixedSize(kHeaderWidth, kHeaderHeight);
    lblPreview_ = new QLabel(this);
    lblPreview_->setObjectName("Lbl_Preview");
    lblPreview_->setWordWrap(true);
    lblPreview_->setTextFormat(Qt::PlainText);
    lblPreview_->setMinimumWidth(kHeaderWidth);

    // Made after every control UpdatePreview uses: a non-null `cmdImport_` is what tells it that
    // the dialog is complete.
    cmdImport_ = new QPushButton("&Import", this);
    cmdImport_->setObjectName("Cmd_Import");
    cmdImport_->setDefault(true);
    cmdCancel_ = new QPushButton("Cancel", this);
    cmdCancel_->setObjectName("Cmd_Cancel");
    connect(cmdImport_, &QPushButton::clicked, this, [this] {
        try {
            ImportCommand();
        } catch (...) {
            ReportCurrentError(host_);
        }
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* preview = new QVBoxLayout;
    preview->addWidget(picPreview_, 0, Qt::AlignLeft | Qt::AlignTop);
    preview->addWidget(picHeader_);
    preview->addWidget(lblPreview_);
    preview->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdImport_);
    buttons->addWidget(cmdCancel_);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    left->addLayout(buttons);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(preview, 1);
}

// `fault` must come in empty and leaves with the first thing wrong, in the order spacing, time,
// head, then GridFieldsFault. The fields are returned even then, with 0 for a missing number, so
// the caller must look at `fault` before using them.
GridImportFields ImportCsv_Frm::TypedFields(std::string& fault) const
{
    GridImportFields f;
    f.Metric = optUnits_[1]->isChecked();
    const std::optional<double> spacing = TypedNumber(txtSpacing_);
    const std::optional<double> minutes = TypedNumber(txtMinutes_);
    if (!spacing)
        fault = "Type the spacing of the cans in " + std::string(f.Metric ? "metres" : "feet");
    else if (!minutes || *minutes != std::floor(*minutes))
        fault = "Type the test time in whole minutes";
    f.Spacing = spacing.value_or(0);
    // Capped before the cast, because converting a double too large for int is undefined.
    f.Minutes = static_cast<int>(std::min(minutes.value_or(0), 1e5));
    // A combo box with nothing chosen has index -1, taken here as the first entry.
    f.Depth = static_cast<DepthUnit>(std::max(0, cmbDepth_->currentIndex()));
    // With the box clear, whatever stands in the row and column fields is ignored.
    if (chkHead_->isChecked()) {
        f.HeadRow = TypedNumber(txtHeadRow_);
        f.HeadCol = TypedNumber(txtHeadCol_);
        if ((!f.HeadRow || !f.HeadCol) && fault.empty())
            fault = "Type the row and column of the can beside which the head stood (1 the first)";
    }
    f.Flow = Typed(txtFlow_);
    f.Arc = Typed(txtArc_);
    f.Manufacturer = Typed(txtMaker_);
    f.Model = Typed(txtModel_);
    f.Nozzle = Typed(txtNozzle_);
    f.Pressure = Typed(txtPressure_);
    f.TestedBy = Typed(txtTestedBy_);
    f.TestDate = Typed(txtDate_);
    f.Note = Typed(txtNote_);
    if (fault.empty())
        fault = GridFieldsFault(f).value_or("");
    return f;
}

std::string ImportCsv_Frm::TargetName() const
{
    const std::string code = ImportedGridCode(optUnits_[1]->isChecked(), chkHead_->isChecked());
    return TypedName() + ImportedGridExtension(code);
}

std::string ImportCsv_Frm::TypedName() const
{
    // A data-grid extension typed with the name is the one the code gives.
    std::string name = Typed(txtName_);
    // The last letter may be anything and case does not matter: "FIELD7.dta" becomes "FIELD7". A
    // bare ".DTA" is left alone, as nothing would remain of it.
    if (name.size() > 4 && name[name.size() - 4] == '.' &&
        std::toupper(static_cast<unsigned char>(name[name.size() - 3])) == 'D' &&
        std::toupper(static_cast<unsigned char>(name[name.size() - 2])) == 'T')
        name.resize(name.size() - 4);
    return name;
}

void ImportCsv_Frm::UpdatePreview()
{
    if (cmdImport_ == nullptr)
        return; // still being built
    txtHeadRow_->setEnabled(chkHead_->isChecked());
    txtHeadCol_->setEnabled(chkHead_->isChecked());
    lblExtension_->setText(QString::fromStdString(
        ImportedGridExtension(ImportedGridCode(optUnits_[1]->isChecked(), chkHead_->isChecked()))));

    // Dropped first, so that a fault never leaves the previous grid or its checks to be shown or
    // written.
    preview_.reset();
    checks_.reset();
    fault_ = readFault_;
    if (fault_.empty()) {
        const GridImportFields fields = TypedFields(fault_);
        if (fault_.empty()) {
            try {
                preview_ = GridFromReadings(*readings_, fields, csvPath_);
            } catch (const GridImportError& e) {
                fault_ = e.what();
            }
        }
    }
    // Checked last and apart from the grid: a bad name disables Import, yet `preview_` stays and
    // the picture is still drawn.
    if (fault_.empty() && !PlainName(TypedName()))
        fault_ = "Type the name of the file to write (a plain name, its extension follows from the units and "
                 "the head)";

    // The picture and header as View shows them.
    headerCanvas_->SetPersistent(true);
    headerCanvas_->ClearImage();
    if (preview_) {
        const GridFileView view = MakeGridFileView(*preview_);
        // At least one pixel, so neither the canvas nor the widget gets a side of zero.
        const int pixels = std::max(1, view.PicturePixels());
        gridCanvas_->Resize(pixels, pixels);
        gridCanvas_->SetPixelScale();
        DrawGridFileView(view, *gridCanvas_);
        picPreview_->setFixedSize(pixels, pixels);
        picPreview_->show();
        DrawGridFileHeader(preview_->Profile, *headerCanvas_);
        checks_ = CheckDataGrid(*preview_);
    } else {
        picPreview_->hide();
    }
    picHeader_->update();
    picPreview_->update();

    std::string text;
    if (!fault_.empty()) {
        text = fault_;
    } else {
        text = std::to_string(preview_->DataRows) + " rows and " + std::to_string(preview_->DataCols) +
               " columns of readings.";
        const std::string recovered = RecoveredText(*checks_);
        text += checks_->Warnings.empty() ? " Test-data checks: no warnings" : " Test-data checks:";
        if (!recovered.empty())
            text += (checks_->Warnings.empty() ? "; " : " ") + recovered + ".";
        if (!checks_->Warnings.empty())
            text += "\n" + WarningLines(*checks_);
    }
    lblPreview_->setText(FromEngineText(text));
    QPalette colours = lblPreview_->palette();
    // Warnings turn the text red as a fault does, but only a fault disables Import.
    const bool bad = !fault_.empty() || (checks_ && !checks_->Warnings.empty());
    colours.setColor(QPalette::WindowText, bad ? QColor(160, 0, 0) : QColor(Qt::black));
    lblPreview_->setPalette(colours);
    cmdImport_->setEnabled(fault_.empty());
}

void ImportCsv_Frm::ImportCommand()
{
    UpdatePreview();
    // Both tests are needed: with a bad file name there is a preview and a fault at once.
    if (!preview_ || !fault_.empty())
        return;
    const std::string name = TargetName();
    const std::string target = (std::filesystem::path(dir_) / name).string();
    if (FileExists(target) &&
        host_.MessageBox("File " + target + " already exists!, Overwrite?", MbYesNo, kAppTitle) != IdYes)
        return;
    // Begun after the question, so it covers the write and the read-back but not the wait for an
    // answer.
    BusyGuard busy(host_);
    try {
        WriteDataGridRaw(*preview_, target);
        // Thrown inside the try, so a mismatch is reported like a failed write: the dialog stays
        // open and `written_` is unchanged.
        if (!(ReadDataGridFile(target) == *preview_))
            throw VelmoraError(ErrDeviceIO, "the file does not read back as the readings it was written from");
    } catch (...) {
        ReportCurrentError(host_, target);
        return;
    }
    // Set before accept(), since the caller reads Written() as soon as exec() returns.
    written_ = target;
    accept();
}
