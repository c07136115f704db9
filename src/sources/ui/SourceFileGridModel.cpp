/*
 * Adapts the source list to a Qt table model. data() answers each role from the row's text fields
 * and its last outcome, and setData() writes check-box clicks and edited start and end times back
 * into the list. The list's observer calls become row inserts, removes and resets. Between
 * BeginUpdate and EndUpdate they are held back and replaced by a single reset. The inListChange_
 * counter spans each of these windows so views can tell list-driven selection churn from the
 * user's. Dragged rows leave as a private mime type carrying raw path bytes.
 */
#include "sources/ui/SourceFileGridModel.h"

#include <QFile>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

namespace clavenor {

namespace {

// Any column other than the six named ones, colConvertDuration included, falls to ConvertDuration.
const std::string& FieldOf(const TSourceFileRow& row, int column) {
    switch (column) {
    case TSourceFileGridModel::colCheckStatus:
        return row.CheckStatus;
    case TSourceFileGridModel::colSourceFileName:
        return row.SourceFileName;
    case TSourceFileGridModel::colSourceFileSize:
        return row.SourceFileSize;
    case TSourceFileGridModel::colSourceFileDuration:
        return row.SourceFileDuration;
    case TSourceFileGridModel::colSourceFileStartTime:
        return row.SourceFileStartTime;
    case TSourceFileGridModel::colSourceFileEndTime:
        return row.SourceFileEndTime;
    default:
        return row.ConvertDuration;
    }
}

// The check-box column's header picture: a small ticked box.
QIcon CheckHeaderIcon() {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    // The 0.5 offsets put the 1-pixel pen on pixel centres, so the 11x11 box's edges land on whole
    // pixels of the 12x12 picture.
    painter.drawRect(QRectF(0.5, 0.5, 11, 11));
    painter.setPen(QPen(QColor(0x20, 0x60, 0x20), 2));
    painter.drawPolyline(QPolygonF({QPointF(2.5, 6), QPointF(5, 9), QPointF(9.5, 3)}));
    return QIcon(picture);
}

// The marks of a row's outcome, drawn before the file name: a green tick in a circle for done,
// an amber triangle with "!" for failed, a grey square for stopped.
QIcon OutcomeIcon(TRowOutcomeKind kind) {
    constexpr int kSize = 14;
    QPixmap picture(kSize, kSize);
    // The transparent fill keeps only the drawn mark visible, so None yields an empty, fully
    // transparent icon.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case TRowOutcomeKind::Done:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2E, 0x9E, 0x4F));
        painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3.8, 7.2), QPointF(6, 9.6), QPointF(10.4, 4.4)}));
        break;
    case TRowOutcomeKind::Failed:
        painter.setPen(QPen(QColor(0x8A, 0x5A, 0x00), 1));
        painter.setBrush(QColor(0xF2, 0xB1, 0x1E));
        painter.drawPolygon(QPolygonF({QPointF(7, 0.8), QPointF(13.4, 13), QPointF(0.6, 13)}));
        painter.setPen(QPen(QColor(0x30, 0x20, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(7, 5), QPointF(7, 8.6));
        painter.drawPoint(QPointF(7, 11));
        break;
    case TRowOutcomeKind::Stopped:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x80, 0x88, 0x94));
        painter.drawRoundedRect(QRectF(2, 2, 10, 10), 1.5, 1.5);
        break;
    case TRowOutcomeKind::None:
        break;
    }
    return QIcon(picture);
}

} // namespace

const std::array<const char*, TSourceFileGridModel::ColumnCount>&
TSourceFileGridModel::ColumnNames() {
    // Built once on first call and returned by reference; the order follows TColumn.
    static const std::array<const char*, ColumnCount> names = {
        "dxtrlchkCheckStatus",     "dxtrlSourceFileName",      "dxtrlSourceFileSize",
        "dxtrlSourceFileDuration", "dxtrlSourceFileStartTime", "dxtrlSourceFileEndTime",
        "dxtrlstclConvertDuration"};
    return names;
}

const std::array<const char*, TSourceFileGridModel::ColumnCount>&
TSourceFileGridModel::ColumnCaptions() {
    static const std::array<const char*, ColumnCount> captions = {
        "", "File Name", "File Size", "Duration", "Start Time", "End Time", "Cut Time"};
    return captions;
}

TSourceFileGridModel::TSourceFileGridModel(TSourceFileList& list, QObject* parent)
    : QAbstractTableModel(parent),
      list_(list), outcomeMarks_{QIcon(), OutcomeIcon(TRowOutcomeKind::Done),
                                 OutcomeIcon(TRowOutcomeKind::Failed),
                                 OutcomeIcon(TRowOutcomeKind::Stopped)} {
    // The destructor clears this registration again, so the list stops calling into a model being
    // destroyed.
    list_.SetObserver(this);
}

TSourceFileGridModel::~TSourceFileGridModel() {
    list_.SetObserver(nullptr);
}

int TSourceFileGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

int TSourceFileGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSourceFileGridModel::data(const QModelIndex& index, int role) const {
    // An index past the list's current count gets an empty answer rather than reaching list_.Row.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TSourceFileRow& row = list_.Row(static_cast<std::size_t>(index.row()));
    const int column = index.column();
    // This role is checked before the check-box column, so that column also gives its raw text
    // here.
    if (role == FieldTextRole)
        return QString::fromStdString(FieldOf(row, column));
    // The check-box column answers only the check state; with no display text, nothing is drawn
    // beside the box.
    if (column == colCheckStatus)
        return role == Qt::CheckStateRole ? QVariant(row.IsChecked() ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role == Qt::EditRole)
        return QString::fromStdString(FieldOf(row, column));
    // The outcome of the row's last conversion: a mark before its name, and one line that the
    // tooltip shows and a screen reader reads as the name's description.
    if (column == colSourceFileName) {
        // This runs before the display branch. A failed row's name therefore shows its outcome
        // text as its tooltip, while DisplayRole still returns the decoded file name.
        const TRowOutcome& outcome = list_.Outcome(static_cast<std::size_t>(index.row()));
        if (outcome.Kind != TRowOutcomeKind::None) {
            if (role == Qt::DecorationRole)
                return outcomeMarks_[static_cast<std::size_t>(outcome.Kind)];
            if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
                return QFile::decodeName(QByteArray::fromStdString(OutcomeText(outcome)));
        }
    }
    // Apart from the file name, a cell's tooltip repeats its display text.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // Paths are file-system bytes; show them as the file manager does.
        if (column == colSourceFileName)
            return QFile::decodeName(QByteArray::fromStdString(row.SourceFileName));
        return QString::fromStdString(FieldOf(row, column));
    }
    return {};
}

bool TSourceFileGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const auto row = static_cast<std::size_t>(index.row());
    // RowChanged tells the view.
    if (index.column() == colCheckStatus && role == Qt::CheckStateRole) {
        // Only Qt::Checked sets the box; any other state, PartiallyChecked included, clears it.
        list_.SetChecked(row, value.toInt() == Qt::Checked);
        return true;
    }
    // Any other column or role returns false, so the view keeps the cell's old value.
    if (role != Qt::EditRole)
        return false;
    if (index.column() == colSourceFileStartTime) {
        list_.SetStartTime(row, value.toString().toStdString());
        return true;
    }
    if (index.column() == colSourceFileEndTime) {
        list_.SetEndTime(row, value.toString().toStdString());
        return true;
    }
    return false;
}

QVariant TSourceFileGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromLatin1(ColumnCaptions()[section]);
    case Qt::DecorationRole:
        return section == colCheckStatus ? QVariant(CheckHeaderIcon()) : QVariant();
    case ColumnNameRole:
        return QString::fromLatin1(ColumnNames()[section]);
    default:
        return {};
    }
}

Qt::ItemFlags TSourceFileGridModel::flags(const QModelIndex& index) const {
    // An invalid index stands for the empty area of the grid, which accepts drops so files can
    // land below the last row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == colCheckStatus)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == colSourceFileStartTime || index.column() == colSourceFileEndTime)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QStringList TSourceFileGridModel::mimeTypes() const {
    return {QString::fromLatin1(RowsMimeType)};
}

// Only our own type: another program must never take dragged rows for files to copy or move.
QMimeData* TSourceFileGridModel::mimeData(const QModelIndexList& indexes) const {
    // Each selected row arrives once per column. Skipping an index whose row equals the previous
    // one writes each path once when a row's cells come together: rows 2 and 5, seven cells each,
    // give "path2\npath5\n".
    QByteArray paths;
    int lastRow = -1;
    for (const QModelIndex& index : indexes) {
        if (!index.isValid() || index.row() == lastRow)
            continue;
        lastRow = index.row();
        paths += QByteArray::fromStdString(
            list_.Row(static_cast<std::size_t>(index.row())).SourceFileName);
        paths += '\n';
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(RowsMimeType), paths);
    return data;
}

Qt::DropActions TSourceFileGridModel::supportedDragActions() const {
    // Rows are only ever moved out, while drops accept copy as well as move.
    return Qt::MoveAction;
}

Qt::DropActions TSourceFileGridModel::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

void TSourceFileGridModel::RowAboutToBeAppended(std::size_t index) {
    // Inside an update, single-row notices are dropped; the reset at EndUpdate covers them.
    if (updateDepth_ > 0)
        return; // told at the end of the update
    // The counter rises before beginInsertRows and falls after endInsertRows, so selection signals
    // the view sends during the insert count as list changes.
    ++inListChange_;
    beginInsertRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
}

void TSourceFileGridModel::RowAppended(std::size_t) {
    if (updateDepth_ > 0)
        return;
    endInsertRows();
    --inListChange_;
}

void TSourceFileGridModel::RowAboutToBeDeleted(std::size_t index) {
    if (updateDepth_ > 0)
        return;
    ++inListChange_;
    beginRemoveRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
}

void TSourceFileGridModel::RowDeleted(std::size_t) {
    if (updateDepth_ > 0)
        return;
    endRemoveRows();
    --inListChange_;
}

void TSourceFileGridModel::ListAboutToBeCleared() {
    if (updateDepth_ > 0)
        return;
    ++inListChange_;
    beginResetModel();
}

void TSourceFileGridModel::ListCleared() {
    if (updateDepth_ > 0)
        return;
    endResetModel();
    --inListChange_;
}

void TSourceFileGridModel::RowChanged(std::size_t index) {
    if (updateDepth_ > 0)
        return;
    const int row = static_cast<int>(index);
    // The whole row, all seven columns, is marked changed.
    emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
}

void TSourceFileGridModel::SelectionChanged() {
    emit listSelectionChanged();
}

// An update (a Remove of many rows) reaches views as one reset at its end: told row by
// row, a tree view lays out every row again for each one that goes. Meanwhile the view
// shows nothing new and what it does with its selection is not taken for the user's.
void TSourceFileGridModel::BeginUpdate() {
    // Only the outermost call suspends and starts the reset. Begin, Begin, End, End yields one
    // reset, at the second End.
    if (updateDepth_++ > 0)
        return;
    emit updatesSuspended(true);
    ++inListChange_;
    beginResetModel();
}

void TSourceFileGridModel::EndUpdate() {
    // An EndUpdate with no open update is ignored, so the depth never goes negative.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    // The counter falls only after the reset ends and redrawing resumes last, so the view's
    // reaction to the reset is still counted as a list change.
    endResetModel();
    --inListChange_;
    emit updatesSuspended(false);
}

} // namespace clavenor
