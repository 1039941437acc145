#pragma once

#include <QList>
#include <algorithm>

// A list that carries its paging state with it: the page count the server reported and the
// page loaded last (both 0 until set), so a screen passes one object around.
template <typename T>
class LQPagedArray : public QList<T> {
public:
    using QList<T>::QList;
    LQPagedArray() = default;
    LQPagedArray(const QList<T> &items) : QList<T>(items) {}

    void setTotalGoodsPages(int pages) { m_totalGoodsPages = pages; }
    int totalGoodsPages() const { return m_totalGoodsPages; }
    void setCurrentPage(int page) { m_currentPage = page; }
    int currentPage() const { return m_currentPage; }

private:
    int m_totalGoodsPages = 0;
    int m_currentPage = 0;
};

namespace NSArrayAdditionals {

// length elements from start on; a range past the end is cut at the end rather than failing.
template <typename T>
QList<T> goodsArrayStartLoaction(const QList<T> &array, qsizetype start, qsizetype length) {
    if (start < 0 || length <= 0 || start >= array.size())
        return {};
    return array.mid(start, std::min(length, array.size() - start));
}

// count elements from pageSize * pageIndex on.
template <typename T>
QList<T> goodsArrayPage(const QList<T> &array, qsizetype pageSize, qsizetype pageIndex,
                        qsizetype count) {
    return goodsArrayStartLoaction(array, pageSize * pageIndex, count);
}

}  // namespace NSArrayAdditionals
