// QtPrompts: the Prompts service on QMessageBox, QInputDialog and the Qt common dialogs.
#include "qtprompts.h"

#include "printersettings.h"
#include "reportfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

QWidget *dialogParent()
{
    // The dialog the user works in, when one runs; a dialog parented elsewhere could open
    // behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // Null when no window of the application is active, and the dialog then opens as a top-level
    // window.
    return QApplication::activeWindow();
}

// Pairs a Prompts button flag with the QMessageBox standard button that shows it; MessageDlg reads
// the table from flag to button when building the box and from button back to flag for the result.
struct ButtonMapping {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
};

// mbAll has no standard button; it gets a button of its own.
const ButtonMapping buttonMappings[] = {
    {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},
    {mbCancel, QMessageBox::Cancel},
    {mbAbort, QMessageBox::Abort},
    {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},
    {mbNoToAll, QMessageBox::NoToAll},
    {mbYesToAll, QMessageBox::YesToAll},
    {mbHelp, QMessageBox::Help},
};

// Window title for a message type; mtCustom, and any value the switch does not list, falls back to
// the application's display name.
QString typeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::tr("Warning");
    case mtError:
        return QMessageBox::tr("Error");
    case mtInformation:
        return QMessageBox::tr("Information");
    case mtConfirmation:
        return QMessageBox::tr("Confirm");
    case mtCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

// Icon for a message type; as with the caption, mtCustom and unlisted values get no icon.
QMessageBox::Icon typeIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// A plain box with only OK, titled with the application's name; its result is not needed.
void QtPrompts::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, dialogParent());
    box.exec();
}

// Builds the box without buttons, adds one per requested flag in table order, then maps the
// clicked button back through the same table. For example, mbYes|mbNo|mbCancel gives Yes, No and
// Cancel, and Escape presses Cancel, so the result is modalResultOf(mbCancel).
TModalResult QtPrompts::MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    QMessageBox box(typeIcon(type), typeCaption(type), text, QMessageBox::NoButton, dialogParent());
    // Exactly the buttons asked for, so the message box never offers a choice the caller does
    // not handle.
    for (const ButtonMapping &mapping : buttonMappings) {
        if (buttons.testFlag(mapping.button))
            box.addButton(mapping.standard);
    }
    // All is a custom button, so standardButton() cannot name it; it is recognised by its pointer
    // instead.
    QPushButton *allButton = nullptr;
    if (buttons.testFlag(mbAll))
        allButton = box.addButton(QMessageBox::tr("&All"), QMessageBox::AcceptRole);
    // Without Cancel, QMessageBox decides for itself which button Escape presses.
    if (buttons.testFlag(mbCancel))
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();

    if (allButton && box.clickedButton() == allButton)
        return mrAll;
    // NoButton when no standard button was clicked; no mapping holds NoButton, so that case ends
    // at the mrCancel below.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonMapping &mapping : buttonMappings) {
        if (mapping.standard == clicked)
            return modalResultOf(mapping.button);
    }
    // Closed without a button (no escape button was offered).
    return mrCancel;
}

// `value` is both the initial text and the output; it is overwritten only on OK, so a cancelled
// query leaves the caller's value as it was.
bool QtPrompts::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool confirmed = false;
    const QString text = QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal,
                                               value, &confirmed);
    if (confirmed)
        value = text;
    return confirmed;
}

std::optional<QString> QtPrompts::OpenDialog(const FileDialogOptions &options)
{
    return runFileDialog(options, false);
}

std::optional<QString> QtPrompts::SaveDialog(const FileDialogOptions &options)
{
    return runFileDialog(options, true);
}

// Shared by OpenDialog and SaveDialog; nullopt when the dialog is cancelled or returns no file,
// otherwise the first selected path.
std::optional<QString> QtPrompts::runFileDialog(const FileDialogOptions &options, bool save)
{
    QFileDialog dialog(dialogParent(), options.title, options.initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Only an open dialog with ofFileMustExist insists on an existing file; a save dialog accepts
    // any name.
    dialog.setFileMode(!save && options.options.testFlag(ofFileMustExist)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // QFileDialog asks before overwriting unless told not to, so the question is kept only when
    // ofOverwritePrompt is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
                     !options.options.testFlag(ofOverwritePrompt));
    // toQtFilter joins its entries with ";;", and splitting them again gives the list that
    // setNameFilters takes; an empty filter gives an empty list, and no filters are set.
    const QStringList filters
        = toQtFilter(options.filter).split(QLatin1String(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1, as in the Windows filter; 0 or an index past the end falls
        // back to the first filter. For example, filterIndex 2 of two filters selects filters[1].
        dialog.selectNameFilter(filters.value(options.filterIndex - 1, filters.constFirst()));
    }
    // An empty suffix adds nothing to names typed without an extension.
    dialog.setDefaultSuffix(toDefaultSuffix(options.defaultExt));
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtPrompts::ColorDialog(TColor &color)
{
    // getColor returns an invalid colour when the dialog is cancelled, so `color` is changed only
    // on OK.
    const QColor chosen = QColorDialog::getColor(toQColor(color), dialogParent());
    if (!chosen.isValid())
        return false;
    color = fromQColor(chosen);
    return true;
}

bool QtPrompts::FontDialog(TFont &font)
{
    // The dialog works in points; show the size the font has at 96 dpi.
    QFont initial = font.toQFont();
    // The pixel size is -Height(), and pixels times 72 over pixels per inch gives points; with
    // Height -16 and 96 pixels per inch that is 16 * 72 / 96 = 12 points.
    initial.setPointSizeF(-font.Height() * 72.0 / TFont::PixelsPerInch);
    // The dialog lists installed families and their style names: a name fontconfig resolves
    // ("Arial") is found in neither list, and the dialog would select a style of its own
    // choosing. It opens on the face the label is drawn with.
    const QFontInfo drawn(initial);
    QFont shown = initial;
    shown.setFamily(drawn.family());
    shown.setStyleName(drawn.styleName());
    bool confirmed = false;
    QFont chosen = QFontDialog::getFont(&confirmed, shown, dialogParent());
    // `font` is assigned only after confirmation, so cancelling leaves it untouched.
    if (!confirmed)
        return false;
    // The same face kept: the report keeps the name it had, which other machines know; another
    // face is named without fontconfig's foundry tag.
    chosen.setFamily(chosen.family() == drawn.family() ? font.Name()
                                                       : plainFamilyName(chosen.family()));
    // The Qt dialog has no colour or character set: those stay as they were.
    TFont result = TFont::fromQFont(chosen);
    result.SetColor(font.Color());
    result.SetCharset(font.Charset());
    font = result;
    return true;
}

// Fills a fresh QPrinter from `options`, runs the dialog on it and, on OK only, reads the user's
// choices back into `options`.
bool QtPrompts::PrintDialog(PrintDialogOptions &options)
{
    QPrinter printer;
    if (!options.printerName.isEmpty())
        printer.setPrinterName(options.printerName);
    printer.setCopyCount(options.copies);
    // Page numbers are given to the printer only for a page-number range; otherwise it keeps its
    // default range.
    if (options.printRange == prPageNums) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(options.fromPage, options.toPage);
    }
    QPrintDialog dialog(&printer, dialogParent());
    // The span of pages the dialog allows; PrintPageRange is enabled so the From and To fields can
    // be used.
    dialog.setMinMax(options.minPage, options.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // CurrentPage has no Prompts counterpart and is reported as all pages; fromPage and toPage are
    // updated only for a page range.
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        options.printRange = prPageNums;
        options.fromPage = printer.fromPage();
        options.toPage = printer.toPage();
        break;
    case QPrinter::Selection:
        options.printRange = prSelection;
        break;
    case QPrinter::AllPages:
    case QPrinter::CurrentPage:
        options.printRange = prAllPages;
        break;
    }
    options.copies = printer.copyCount();
    options.printerName = printer.printerName();
    // An output file name is reported only for PDF output; for a printer it is cleared.
    options.outputFileName
        = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    return true;
}

// Passes the settings through a QPrinter: the device name and page layout go in, and the edited
// layout and printer name come back; cancelling changes nothing.
bool QtPrompts::PrinterSetupDialog(PrinterSettingsRecord &settings)
{
    QPrinter printer;
    if (!settings.deviceName().isEmpty())
        printer.setPrinterName(settings.deviceName());
    printer.setPageLayout(settings.toPageLayout());
    QPageSetupDialog dialog(&printer, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings.applyPageLayout(printer.pageLayout());
    settings.setDeviceName(printer.printerName());
    return true;
}

// Starts in `directory` if it is set, else in `root`; an empty result means the dialog was
// cancelled, and `directory` is left as it was.
bool QtPrompts::SelectDirectory(const QString &caption, const QString &root, QString &directory)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        dialogParent(), caption, directory.isEmpty() ? root : directory);
    if (chosen.isEmpty())
        return false;
    directory = chosen;
    return true;
}

// Parts alternate between a description and its pattern list. For example, "Text|*.txt;*.log|All"
// splits into Text, *.txt;*.log and All; the missing fourth part reads as empty, giving "Text
// (*.txt *.log);;All (*)".
QString QtPrompts::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns;
        for (const QString &pattern : parts.value(i + 1).split(QLatin1Char(';')))
            if (!pattern.trimmed().isEmpty())
                patterns.append(pattern.trimmed());
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        // "Text|*.txt|" splits into Text, *.txt and an empty part; without this skip the empty
        // part would add a stray "(*)" entry.
        if (description.isEmpty() && i + 1 >= parts.size())
            continue; // a trailing bar
        const QString patternList
            = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // Patterns without a description are shown alone, and a description already ending in
        // "(*.txt)" does not get it a second time.
        if (description.isEmpty())
            entries.append(patternList);
        else if (description.endsWith(patternList))
            entries.append(description);
        else
            entries.append(description + QLatin1Char(' ') + patternList);
    }
    return entries.join(QLatin1String(";;"));
}

QString QtPrompts::toDefaultSuffix(const QString &defaultExt)
{
    // Only one leading star and then one leading dot are removed, so "*.*" gives "*".
    QString suffix = defaultExt.trimmed();
    if (suffix.startsWith(QLatin1Char('*')))
        suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}
