/*
 * Keeps the source rows, each boxed with its selection flag and conversion outcome, plus an
 * optional focused index. Each change is bracketed by observer calls in a fixed order. Selection
 * notices are held back while BeginUpdate calls are open and sent once when the outermost
 * EndUpdate closes.
 */
#include "sources/SourceFileList.h"

#include <algorithm>
#include <stdexcept>

namespace clavenor {

// A linear scan with exact string comparison; the duplicate test in Append rests on it.
std::optional<std::size_t> TSourceFileList::IndexOf(const std::string& path) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->Row.SourceFileName == path)
            return i;
    return std::nullopt;
}

std::vector<TSourceFileRow> TSourceFileList::Rows() const {
    std::vector<TSourceFileRow> rows;
    rows.reserve(rows_.size());
    for (const std::unique_ptr<TEntry>& entry : rows_)
        rows.push_back(entry->Row);
    return rows;
}

// The duplicate test runs before any observer call, so a rejected row leaves both the list and the
// view untouched. The new index is the old count: appending to three rows announces index 3.
void TSourceFileList::Append(TSourceFileRow row) {
    if (ContainsName(row.SourceFileName))
        throw std::invalid_argument("The source list already holds \"" + row.SourceFileName + "\"");
    const std::size_t index = rows_.size();
    if (observer_)
        observer_->RowAboutToBeAppended(index);
    rows_.push_back(std::make_unique<TEntry>(TEntry{std::move(row), false, {}}));
    if (observer_)
        observer_->RowAppended(index);
}

void TSourceFileList::Delete(std::size_t index) {
    CheckIndex(index);
    if (observer_)
        observer_->RowAboutToBeDeleted(index);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    // The focus follows the row it marked. With row 5 focused, deleting row 2 moves the focus to
    // 4, deleting row 5 clears it, and deleting row 7 leaves it at 5.
    if (focused_) {
        if (*focused_ == index)
            focused_.reset();
        else if (*focused_ > index)
            --*focused_;
    }
    if (observer_)
        observer_->RowDeleted(index);
    // A view may move its own idea of the current row when one disappears; tell it ours.
    NotifySelectionChanged();
}

void TSourceFileList::Clear() {
    if (observer_)
        observer_->ListAboutToBeCleared();
    rows_.clear();
    focused_.reset();
    if (observer_)
        observer_->ListCleared();
    NotifySelectionChanged();
}

void TSourceFileList::SetChecked(std::size_t index, bool checked) {
    CheckIndex(index);
    // The check box is kept as the text "True" or "False". The view hears of the change even when
    // that value was already set.
    rows_[index]->Row.CheckStatus = checked ? "True" : "False";
    NotifyRowChanged(index);
}

void TSourceFileList::SetStartTime(std::size_t index, std::string text) {
    CheckIndex(index);
    rows_[index]->Row.SourceFileStartTime = std::move(text);
    NotifyRowChanged(index);
}

void TSourceFileList::SetEndTime(std::size_t index, std::string text) {
    CheckIndex(index);
    rows_[index]->Row.SourceFileEndTime = std::move(text);
    NotifyRowChanged(index);
}

void TSourceFileList::SetConvertDuration(std::size_t index, std::string text) {
    CheckIndex(index);
    rows_[index]->Row.ConvertDuration = std::move(text);
    NotifyRowChanged(index);
}

void TSourceFileList::SetOutcome(std::size_t index, TRowOutcome outcome) {
    CheckIndex(index);
    // Outcome and selection setters report only real changes, unlike the editable fields above.
    if (rows_[index]->Outcome == outcome)
        return;
    rows_[index]->Outcome = std::move(outcome);
    NotifyRowChanged(index);
}

void TSourceFileList::SetSelected(std::size_t index, bool selected) {
    CheckIndex(index);
    if (rows_[index]->Selected == selected)
        return;
    rows_[index]->Selected = selected;
    NotifySelectionChanged();
}

bool TSourceFileList::AnySelected() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const std::unique_ptr<TEntry>& e) { return e->Selected; });
}

std::optional<std::size_t> TSourceFileList::FirstSelected() const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->Selected)
            return i;
    return std::nullopt;
}

std::vector<std::size_t> TSourceFileList::SelectedRows() const {
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->Selected)
            selected.push_back(i);
    return selected;
}

void TSourceFileList::SetFocused(std::optional<std::size_t> index) {
    // Clearing the focus needs no index check. Setting the focus it already has sends nothing.
    if (index)
        CheckIndex(*index);
    if (focused_ == index)
        return;
    focused_ = index;
    NotifySelectionChanged();
}

void TSourceFileList::SetSelection(const std::vector<bool>& selected,
                                   std::optional<std::size_t> focused) {
    // Both arguments are checked before anything changes, so a throw leaves the selection and the
    // focus as they were.
    if (selected.size() != rows_.size())
        throw std::invalid_argument("Selection size does not match the source list");
    if (focused)
        CheckIndex(*focused);
    // At most one notice for the whole call. With [true, false] selected and the same focus,
    // passing [true, false] sends none, and passing [false, false] sends one.
    bool changed = focused_ != focused;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        changed = changed || rows_[i]->Selected != selected[i];
        rows_[i]->Selected = selected[i];
    }
    focused_ = focused;
    if (changed)
        NotifySelectionChanged();
}

void TSourceFileList::BeginUpdate() {
    // Updates nest. The observer sees every Begin and End call, while the held-back selection
    // notice waits for the outermost EndUpdate.
    ++updateDepth_;
    if (observer_)
        observer_->BeginUpdate();
}

void TSourceFileList::EndUpdate() {
    if (updateDepth_ > 0)
        --updateDepth_;
    if (observer_)
        observer_->EndUpdate();
    // The held-back notice goes out after the observer's own EndUpdate, so the view hears of the
    // selection with redrawing resumed.
    if (updateDepth_ == 0 && selectionNoticePending_) {
        selectionNoticePending_ = false;
        NotifySelectionChanged();
    }
}

void TSourceFileList::CheckIndex(std::size_t index) const {
    // Delete and the indexed setters call this first, so a bad index throws std::out_of_range
    // before any observer call.
    if (index >= rows_.size())
        throw std::out_of_range("Source list row " + std::to_string(index) + " does not exist");
}

void TSourceFileList::NotifyRowChanged(std::size_t index) {
    if (observer_)
        observer_->RowChanged(index);
}

// Between BeginUpdate and EndUpdate the view hears of the selection once, at the end: a
// Remove of many rows would otherwise redo the view's selection for every row.
void TSourceFileList::NotifySelectionChanged() {
    if (updateDepth_ > 0) {
        selectionNoticePending_ = true;
        return;
    }
    if (observer_)
        observer_->SelectionChanged();
}

} // namespace clavenor
