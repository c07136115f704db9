#include "sources/ui/SourceFileGrid.h"

#include "sources/SourceFileController.h"
#include "sources/ui/TimeCellEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>

#include <QStyle>

#include <algorithm>

namespace clavenor {

namespace {

// The check box is edited in place at the first click anywhere in its cell, whether or not
// the row was selected before; the two time columns open the time editor. The start time
// editor stores each complete value at once; the end time editor when it is left.
class TSourceGridDelegate final : public QStyledItemDelegate {
public:
    explicit TSourceGridDelegate(TSourceFileGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != TSourceFileGridModel::colCheckStatus)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (event->type() == QEvent::MouseButtonDblClick)
            return true; // each click of a double click toggles once, on its release
        if (event->type() != QEvent::MouseButtonRelease)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        const bool toggled =
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        if (toggled)
            emit grid_->cellEdited();
        return toggled;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!IsTimeColumn(index.column()))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new TTimeCellEdit(parent);
        lastTimeEditor_ = editor;
        if (index.column() == TSourceFileGridModel::colSourceFileStartTime) {
            connect(editor, &TTimeCellEdit::valueChanged, grid_,
                    [this, editor, cell = QPersistentModelIndex(index)] {
                        StartTimeChanged(*editor, cell);
                    });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* time = qobject_cast<TTimeCellEdit*>(editor)) {
            time->SetTimeText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        if (auto* time = qobject_cast<TTimeCellEdit*>(editor)) {
            model->setData(index, time->TimeText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Leaving the time editor stores what it holds, also a time with blanks: the check of
    // the times then names it, rather than the typing being dropped without a word.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* time = qobject_cast<TTimeCellEdit*>(object);
        if (time && event->type() == QEvent::FocusOut && !time->IsComplete() &&
            !time->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != time)
            emit commitData(time);
        return QStyledItemDelegate::eventFilter(object, event);
    }

    static bool IsTimeColumn(int column) {
        return column == TSourceFileGridModel::colSourceFileStartTime ||
               column == TSourceFileGridModel::colSourceFileEndTime;
    }

private:
    // Each complete value of the start editor is stored and checked at once, which ends the
    // edit; the editor then opens again where the user was, so typing and stepping go on.
    void StartTimeChanged(TTimeCellEdit& editor, const QPersistentModelIndex& cell) const {
        // A half-typed time is no value yet; it is stored when the editor is left.
        if (!editor.IsComplete())
            return;
        const int cursor = editor.cursorPosition();
        QPointer<TTimeCellEdit> open(&editor);
        emit grid_->startTimeEditorChanged();
        if (open && !open->isHidden())
            return; // the edit goes on: the row was not the focused one
        QTimer::singleShot(0, grid_, [this, cell, cursor] {
            if (!cell.isValid() || grid_->IsEditing())
                return;
            // The row becomes the focused row again (the selection stays as it is), so the
            // next change ends the edit the same way.
            lastTimeEditor_ = nullptr;
            grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
            if (!grid_->IsEditing())
                grid_->edit(cell);
            // The view selects the whole text of an editor it opens; here the user goes on
            // where the cursor was.
            if (lastTimeEditor_)
                lastTimeEditor_->setCursorPosition(cursor);
        });
    }

    TSourceFileGrid* grid_;
    mutable QPointer<TTimeCellEdit> lastTimeEditor_; // the time editor made last
};

// Files are only ever copied from a drag: a drag that can only move them is refused, so the
// program they came from never deletes them.
bool OffersLocalFiles(const QDropEvent& event) {
    if (!(event.possibleActions() & Qt::CopyAction))
        return false;
    const QMimeData& data = *event.mimeData();
    if (!data.hasUrls())
        return false;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return true;
    return false;
}

// Takes the drags and drops of local files meant for a window.
class TFileDropFilter final : public QObject {
public:
    TFileDropFilter(QWidget& window, TSourceFileController& controller)
        : QObject(&window), controller_(controller) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!OffersLocalFiles(*drag))
                return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!OffersLocalFiles(*drop))
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            const std::vector<std::string> paths = LocalPathsFromMimeData(*drop->mimeData());
            TSourceFileController& controller = controller_;
            QTimer::singleShot(0, this, [&controller, paths] { controller.DropFlow(paths); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    TSourceFileController& controller_;
};

} // namespace

// The path is decoded from its percent-encoded form byte for byte: a file name that is no
// valid UTF-8 cannot pass through a QString unharmed, and would name no file afterwards.
std::vector<std::string> LocalPathsFromMimeData(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!url.host().isEmpty()) // as QUrl::toLocalFile: file://host/path is //host/path
            path.prepend(QByteArray("//") + url.host(QUrl::FullyEncoded).toLatin1());
        paths.push_back(path.toStdString());
    }
    return paths;
}

TSourceFileGrid::TSourceFileGrid(TSourceFileGridModel& model, QWidget* parent)
    : QTreeView(parent), model_(model),
      dragExecutor_([](QDrag& drag) { drag.exec(Qt::MoveAction); }) {
    setObjectName(QStringLiteral("dxTreeSourceFileInfo"));
    setModel(&model_);
    setItemDelegate(new TSourceGridDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideMiddle); // long paths keep their file names visible
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);

    // The selection stays visible when the grid does not have the keyboard focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);

    QHeaderView* columns = header();
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setMinimumSectionSize(8);
    connect(columns, &QHeaderView::sectionResized, this, &TSourceFileGrid::SectionResized);
    // New rows may hold a wider text than the columns were made for (a time of 100 hours).
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsChanged(first, last); });
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                RowsChanged(from.row(), to.row());
            });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        rowTextWidthsKnown_ = false;
        ApplyColumnWidths();
    });

    connect(&model_, &TSourceFileGridModel::listSelectionChanged, this,
            &TSourceFileGrid::ApplyListSelection);
    connect(&model_, &TSourceFileGridModel::updatesSuspended, this,
            [this](bool suspended) { setUpdatesEnabled(!suspended); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSourceFileGrid::TakeViewSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSourceFileGrid::TakeViewSelection);
    ApplyListSelection();
    ApplyColumnWidths();
}

// List -> view: the list holds the truth; the view shows it.
void TSourceFileGrid::ApplyListSelection() {
    if (takingSelection_)
        return;
    applyingSelection_ = true;
    const TSourceFileList& list = model_.List();
    QItemSelection selection;
    const int last = TSourceFileGridModel::ColumnCount - 1;
    for (std::size_t row : list.SelectedRows()) {
        const int r = static_cast<int>(row);
        selection.select(model_.index(r, 0), model_.index(r, last));
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const auto focused = list.Focused();
    const QModelIndex current =
        focused ? model_.index(static_cast<int>(*focused), 0) : QModelIndex();
    if (selectionModel()->currentIndex().row() != current.row() ||
        selectionModel()->currentIndex().isValid() != current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    applyingSelection_ = false;
}

// View -> list: what the user did with mouse and keys.
void TSourceFileGrid::TakeViewSelection() {
    // While the list changes its rows the view moves its own selection and current row
    // around; the list tells the view afterwards what they are.
    if (applyingSelection_ || model_.InListChange())
        return;
    TSourceFileList& list = model_.List();
    std::vector<bool> selected(list.Count(), false);
    for (std::size_t row = 0; row < selected.size(); ++row)
        selected[row] = selectionModel()->isRowSelected(static_cast<int>(row), QModelIndex());
    const QModelIndex current = selectionModel()->currentIndex();
    std::optional<std::size_t> focused;
    if (current.isValid())
        focused = static_cast<std::size_t>(current.row());
    takingSelection_ = true;
    list.SetSelection(selected, focused);
    takingSelection_ = false;
}

namespace {

// The texts that a column must always show whole, whatever rows it holds: the widest size
// texts SizeToText writes below 1024 of a unit, and the time text.
QStringList TemplateTexts(int column) {
    switch (column) {
    case TSourceFileGridModel::colSourceFileSize:
        return {QStringLiteral("1023.99 KB"), QStringLiteral("1023.99 MB"),
                QStringLiteral("1023.99 GB")};
    case TSourceFileGridModel::colSourceFileDuration:
    case TSourceFileGridModel::colSourceFileStartTime:
    case TSourceFileGridModel::colSourceFileEndTime:
    case TSourceFileGridModel::colConvertDuration:
        return {QStringLiteral("00:00:00")};
    default:
        return {};
    }
}

} // namespace

int TSourceFileGrid::NeededColumnWidth(int column) const {
    // The header's own measure: caption, picture and the style's margins.
    int needed = header()->sectionSizeHint(column);
    if (column == TSourceFileGridModel::colSourceFileName)
        return needed;
    if (column == TSourceFileGridModel::colCheckStatus) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        return std::max(needed, box.width() + 2 * margin + 2);
    }
    // A cell's text is laid out inside a margin on either side (the style's focus frame
    // margin + 1); one pixel more each side keeps fractional text widths from eliding it.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2;
    const QFontMetrics metrics(font());
    for (const QString& text : TemplateTexts(column))
        needed = std::max(needed, metrics.horizontalAdvance(text) + 2 * margin);
    if (!rowTextWidthsKnown_) {
        rowTextWidths_.fill(0);
        MeasureRows(0, model_.rowCount() - 1);
        rowTextWidthsKnown_ = true;
    }
    return std::max(needed, rowTextWidths_[column] + 2 * margin);
}

// The widest text of each column grows with the rows measured; it is measured anew from all
// rows only when the font or every row changes, so adding rows one at a time stays linear.
void TSourceFileGrid::MeasureRows(int first, int last) const {
    const QFontMetrics metrics(font());
    for (int row = std::max(first, 0); row <= last && row < model_.rowCount(); ++row)
        for (int column = 0; column < TSourceFileGridModel::ColumnCount; ++column) {
            if (column == TSourceFileGridModel::colSourceFileName ||
                column == TSourceFileGridModel::colCheckStatus)
                continue;
            const QString text = model_.index(row, column).data(Qt::DisplayRole).toString();
            rowTextWidths_[column] =
                std::max(rowTextWidths_[column], metrics.horizontalAdvance(text));
        }
}

void TSourceFileGrid::RowsChanged(int first, int last) {
    if (rowTextWidthsKnown_)
        MeasureRows(first, last);
    ApplyColumnWidths();
}

// Every column but the file name gets what its texts need (or what the user gave it); the
// file name column takes the rest, never less than its caption. When even that does not fit,
// the grid scrolls sideways rather than cut a size or a time.
void TSourceFileGrid::ApplyColumnWidths() {
    const int available = viewport()->width();
    if (available <= 0)
        return;
    applyingWidths_ = true;
    int others = 0;
    for (int i = 0; i < TSourceFileGridModel::ColumnCount; ++i) {
        if (i == TSourceFileGridModel::colSourceFileName)
            continue;
        const int width = userWidths_[i] > 0 ? userWidths_[i] : NeededColumnWidth(i);
        header()->resizeSection(i, width);
        others += width;
    }
    const int name = TSourceFileGridModel::colSourceFileName;
    header()->resizeSection(name, std::max(NeededColumnWidth(name), available - others));
    applyingWidths_ = false;
}

// A column the user resized keeps that width from then on; the file name column goes on
// taking what the others leave.
void TSourceFileGrid::SectionResized(int section, int, int newSize) {
    if (applyingWidths_ || section == TSourceFileGridModel::colSourceFileName)
        return;
    userWidths_[section] = newSize;
    ApplyColumnWidths();
}

void TSourceFileGrid::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowTextWidthsKnown_ = false;
        ApplyColumnWidths();
    }
}

void TSourceFileGrid::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    ApplyColumnWidths();
}

void TSourceFileGrid::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key() == Qt::Key_Delete);
    QTreeView::keyPressEvent(event);
}

void TSourceFileGrid::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    emit keyUp();
}

void TSourceFileGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    emit listClicked();
    // A time cell opens its editor at the first click, also in the row being edited last.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && TSourceGridDelegate::IsTimeColumn(index.column()) && !IsEditing())
        edit(index);
}

void TSourceFileGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeView::closeEditor(editor, hint);
    emit cellEdited();
}

QMenu* TSourceFileGrid::MakeRowMenu(int row) {
    auto* menu = new QMenu(this);
    QAction* open = menu->addAction(QStringLiteral("Open Output Folder"));
    open->setObjectName(QStringLiteral("actOpenOutputFolder"));
    const TRowOutcome& outcome = model_.List().Outcome(static_cast<std::size_t>(row));
    const std::string output = outcome.OutputPath;
    open->setEnabled(outcome.Kind == TRowOutcomeKind::Done && !output.empty());
    connect(open, &QAction::triggered, this,
            [this, output] { emit outputFolderRequested(output); });
    return menu;
}

// By the mouse on the row under it; by the keyboard (the menu key) on the current row.
void TSourceFileGrid::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const QModelIndex index = byMouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid())
        return;
    QMenu* menu = MakeRowMenu(index.row());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(byMouse ? event->globalPos()
                        : viewport()->mapToGlobal(visualRect(index).bottomLeft()));
}

void TSourceFileGrid::startDrag(Qt::DropActions) {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QPointer<QDrag> drag = new QDrag(this);
    QMimeData* data = model_.mimeData(rows);
    drag->setMimeData(data);
    ownDrag_ = data;
    droppedOnSelf_ = false;
    dragExecutor_(*drag);
    ownDrag_ = nullptr;
    if (drag)
        drag->deleteLater();
    emit rowDragEnded(droppedOnSelf_);
}

void TSourceFileGrid::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void TSourceFileGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Rows from this list and local files; nothing else is taken, so no other program
    // believes its data was moved here.
    if (event->source() == this || event->mimeData() == ownDrag_) {
        event->acceptProposedAction();
    } else if (OffersLocalFiles(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TSourceFileGrid::dropEvent(QDropEvent* event) {
    if (event->source() == this || (ownDrag_ && event->mimeData() == ownDrag_)) {
        // Rows dropped back on the list: nothing changes.
        droppedOnSelf_ = true;
        event->acceptProposedAction();
        return;
    }
    if (!OffersLocalFiles(*event)) {
        event->ignore();
        return;
    }
    // Copy, never move: the file manager must keep its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Adding may bring up dialogs; run it after the drop has finished, so the program the
    // files came from is not held up meanwhile.
    const std::vector<std::string> paths = LocalPathsFromMimeData(*event->mimeData());
    QTimer::singleShot(0, this, [this, paths] { emit filesDropped(paths); });
}

void AcceptFileDropsOn(QWidget& window, TSourceFileController& controller) {
    window.installEventFilter(new TFileDropFilter(window, controller));
    window.setAcceptDrops(true);
}

void ConnectSourceGrid(TSourceFileGrid& grid, TSourceFileController& controller) {
    QObject::connect(&grid, &TSourceFileGrid::keyDown, &grid,
                     [&controller](bool isDeleteKey) { controller.KeyDown(isDeleteKey); });
    QObject::connect(&grid, &TSourceFileGrid::keyUp, &grid, [&controller] { controller.KeyUp(); });
    QObject::connect(&grid, &TSourceFileGrid::listClicked, &grid,
                     [&controller] { controller.ListClick(); });
    QObject::connect(&grid, &TSourceFileGrid::rowDragEnded, &grid,
                     [&controller](bool droppedOnList) { controller.DragEnded(droppedOnList); });
    QObject::connect(&grid, &TSourceFileGrid::cellEdited, &grid,
                     [&controller] { controller.CellEdited(); });
    QObject::connect(&grid, &TSourceFileGrid::startTimeEditorChanged, &grid,
                     [&controller] { controller.StartTimeEditorChanged(); });
    QObject::connect(
        &grid, &TSourceFileGrid::filesDropped, &grid,
        [&controller](const std::vector<std::string>& paths) { controller.DropFlow(paths); });
}

} // namespace clavenor
