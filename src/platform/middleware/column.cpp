#include "platform/middleware/column.h"

#include <QStringDecoder>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dx::mw {

Column::Column(FieldType type) {
    switch (type) {
    case FieldType::String:
        m_kind = Kind::Strings;
        break;
    case FieldType::Integer:
        m_kind = Kind::Ints;
        break;
    case FieldType::LargeInt:
        m_kind = Kind::LargeInts;
        break;
    case FieldType::Float:
        m_kind = Kind::Floats;
        break;
    case FieldType::Boolean:
        m_kind = Kind::Bools;
        break;
    case FieldType::Date:
        m_kind = Kind::Dates;
        break;
    default:
        m_kind = Kind::Variants;
        break;
    }
}

void Column::reserve(size_t rows) {
    m_null.reserve(rows);
    switch (m_kind) {
    case Kind::Strings:
        m_strings.reserve(rows);
        break;
    case Kind::Ints:
    case Kind::Bools:
        m_ints.reserve(rows);
        break;
    case Kind::LargeInts:
    case Kind::Floats:
    case Kind::Dates:
        m_words.reserve(rows);
        break;
    case Kind::Variants:
        m_variants.reserve(rows);
        break;
    }
}

void Column::clear() {
    m_text = {};
    m_null = {};
    m_strings = {};
    m_ints = {};
    m_words = {};
    m_variants = {};
}

QVariant Column::value(size_t row) const {
    if (m_null[row]) return {};
    switch (m_kind) {
    case Kind::Strings:
        return m_strings[row];
    case Kind::Ints:
        return int(m_ints[row]);
    case Kind::Bools:
        return m_ints[row] != 0;
    case Kind::LargeInts:
        return qint64(m_words[row]);
    case Kind::Floats:
        return std::bit_cast<double>(m_words[row]);
    case Kind::Dates:
        return QDate::fromJulianDay(m_words[row]);
    case Kind::Variants:
        return m_variants[row];
    }
    return {};
}

bool Column::addTotal(long double& sum, qint64& values) const {
    const size_t n = size();
    switch (m_kind) {
    case Kind::Ints:
        for (size_t r = 0; r < n; ++r)
            if (!m_null[r]) sum += double(m_ints[r]), ++values;
        return true;
    case Kind::LargeInts:
        for (size_t r = 0; r < n; ++r)
            if (!m_null[r]) sum += double(m_words[r]), ++values;
        return true;
    case Kind::Floats:
        for (size_t r = 0; r < n; ++r)
            if (!m_null[r]) sum += std::bit_cast<double>(m_words[r]), ++values;
        return true;
    default:
        return false;
    }
}

bool Column::fits(const QVariant& v) const {
    // A typed NULL (a QVariant of the type without a value) is kept as it is.
    if (v.isNull() && m_kind != Kind::Variants) return false;
    switch (m_kind) {
    case Kind::Strings:
        return v.typeId() == QMetaType::QString;
    case Kind::Ints:
        return v.typeId() == QMetaType::Int;
    case Kind::Bools:
        return v.typeId() == QMetaType::Bool;
    case Kind::LargeInts:
        return v.typeId() == QMetaType::LongLong;
    case Kind::Floats:
        return v.typeId() == QMetaType::Double;
    case Kind::Dates:
        return v.typeId() == QMetaType::QDate;
    case Kind::Variants:
        return true;
    }
    return false;
}

void Column::store(size_t row, QVariant&& v) {
    switch (m_kind) {
    case Kind::Strings:
        m_strings[row] = std::move(*static_cast<QString*>(v.data()));
        break;
    case Kind::Ints:
        m_ints[row] = *static_cast<const int*>(v.constData());
        break;
    case Kind::Bools:
        m_ints[row] = *static_cast<const bool*>(v.constData()) ? 1 : 0;
        break;
    case Kind::LargeInts:
        m_words[row] = *static_cast<const qint64*>(v.constData());
        break;
    case Kind::Floats:
        m_words[row] = std::bit_cast<qint64>(*static_cast<const double*>(v.constData()));
        break;
    case Kind::Dates:
        m_words[row] = static_cast<const QDate*>(v.constData())->toJulianDay();
        break;
    case Kind::Variants:
        m_variants[row] = std::move(v);
        break;
    }
}

void Column::toVariants() {
    std::vector<QVariant> all;
    all.reserve(m_null.capacity());
    for (size_t i = 0; i < size(); ++i)
        all.push_back(value(i));
    clear();
    m_null.assign(all.size(), false);
    for (size_t i = 0; i < all.size(); ++i)
        m_null[i] = !all[i].isValid();
    m_variants = std::move(all);
    m_kind = Kind::Variants;
}

void Column::set(size_t row, QVariant&& v) {
    if (!v.isValid()) {
        m_null[row] = true;
        switch (m_kind) {
        case Kind::Strings:
            m_strings[row] = QString();
            break;
        case Kind::Variants:
            m_variants[row] = QVariant();
            break;
        default:
            break;
        }
        return;
    }
    if (!fits(v)) toVariants();
    m_null[row] = false;
    store(row, std::move(v));
}

void Column::insertNulls(size_t row, size_t count) {
    m_null.insert(m_null.begin() + std::ptrdiff_t(row), count, true);
    switch (m_kind) {
    case Kind::Strings:
        m_strings.insert(m_strings.begin() + std::ptrdiff_t(row), count, QString());
        break;
    case Kind::Ints:
    case Kind::Bools:
        m_ints.insert(m_ints.begin() + std::ptrdiff_t(row), count, 0);
        break;
    case Kind::LargeInts:
    case Kind::Floats:
    case Kind::Dates:
        m_words.insert(m_words.begin() + std::ptrdiff_t(row), count, 0);
        break;
    case Kind::Variants:
        m_variants.insert(m_variants.begin() + std::ptrdiff_t(row), count, QVariant());
        break;
    }
}

void Column::erase(size_t row) {
    m_null.erase(m_null.begin() + std::ptrdiff_t(row));
    switch (m_kind) {
    case Kind::Strings:
        m_strings.erase(m_strings.begin() + std::ptrdiff_t(row));
        break;
    case Kind::Ints:
    case Kind::Bools:
        m_ints.erase(m_ints.begin() + std::ptrdiff_t(row));
        break;
    case Kind::LargeInts:
    case Kind::Floats:
    case Kind::Dates:
        m_words.erase(m_words.begin() + std::ptrdiff_t(row));
        break;
    case Kind::Variants:
        m_variants.erase(m_variants.begin() + std::ptrdiff_t(row));
        break;
    }
}

void Column::appendNull() {
    m_null.push_back(true);
    switch (m_kind) {
    case Kind::Strings:
        m_strings.emplace_back();
        break;
    case Kind::Ints:
    case Kind::Bools:
        m_ints.push_back(0);
        break;
    case Kind::LargeInts:
    case Kind::Floats:
    case Kind::Dates:
        m_words.push_back(0);
        break;
    case Kind::Variants:
        m_variants.emplace_back();
        break;
    }
}

void Column::append(QVariant&& v) {
    const size_t row = size();
    appendNull();
    set(row, std::move(v));
}

void Column::appendString(QString&& v) {
    if (m_kind != Kind::Strings) return append(QVariant(std::move(v)));
    m_null.push_back(false);
    m_strings.push_back(std::move(v));
}

void Column::appendInt(int v) {
    if (m_kind != Kind::Ints) return append(QVariant(v));
    m_null.push_back(false);
    m_ints.push_back(v);
}

void Column::appendLargeInt(qint64 v) {
    if (m_kind != Kind::LargeInts) return append(QVariant(v));
    m_null.push_back(false);
    m_words.push_back(v);
}

void Column::appendFloat(double v) {
    if (m_kind != Kind::Floats) return append(QVariant(v));
    m_null.push_back(false);
    m_words.push_back(std::bit_cast<qint64>(v));
}

void Column::appendBool(bool v) {
    if (m_kind != Kind::Bools) return append(QVariant(v));
    m_null.push_back(false);
    m_ints.push_back(v ? 1 : 0);
}

void Column::appendDate(QDate v) {
    if (m_kind != Kind::Dates) return append(QVariant(v));
    m_null.push_back(false);
    m_words.push_back(v.toJulianDay());
}

} // namespace dx::mw

namespace dx::mw {

namespace {
// Characters a text block holds (an allocation below the size malloc maps on its own).
constexpr qsizetype kBlockChars = 16 * 1024;
// Longer texts get an allocation of their own, so a block is not left mostly empty.
constexpr qsizetype kLongText = 1024;

// Widens n bytes of ASCII to UTF-16 at out; false (out partly written) at a byte above 127.
bool widenAscii(const unsigned char* in, qsizetype n, char16_t* out) {
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v)) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    if (i + 8 <= n) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v)) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        i += 8;
    }
#endif
    for (; i < n; ++i) {
        if (in[i] > 127) return false;
        out[i] = in[i];
    }
    return true;
}
} // namespace

void Column::appendUtf8(const char* s, qsizetype n) {
    if (m_kind != Kind::Strings || n == 0 || n > kLongText) return appendString(QString::fromUtf8(s, n));
    // UTF-8 takes at least one byte for each UTF-16 unit it decodes to; one more for the 0.
    if (m_text.block.isNull() || m_text.used + n + 1 > m_text.block.size()) {
        m_text.block = QString(kBlockChars, Qt::Uninitialized);
        m_text.used = 0;
    }
    // Neither data_ptr() nor its data() detach: the block is shared by the texts already in it.
    QString::DataPointer& block = m_text.block.data_ptr();
    char16_t* const at = block.data() + m_text.used;
    // Codes, dates and numbers are plain ASCII and only widened here, in one pass that stops at
    // the first byte above 127; other texts go through Qt's decoder, which reads them exactly as
    // QString::fromUtf8 does.
    char16_t* end = at + n;
    if (!widenAscii(reinterpret_cast<const unsigned char*>(s), n, at)) {
        // Stateless, each text on its own: a leading byte-order mark is dropped, as fromUtf8 does.
        static thread_local QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        end = reinterpret_cast<char16_t*>(utf8.appendToBuffer(reinterpret_cast<QChar*>(at), QByteArrayView(s, n)));
    }
    *end = 0;
    m_text.used += (end - at) + 1;
    QString::DataPointer text(block); // one more reference to the block
    text.ptr = at;
    text.size = end - at;
    m_null.push_back(false);
    m_strings.emplace_back(std::move(text));
}

namespace {
// Fewer plain values than this are destroyed where they are let go.
constexpr size_t kReleaseLater = 20000;

// Set once the releaser has stopped (at exit): later releases happen in place.
std::atomic<bool> g_releaserGone{false};

// One helper thread that destroys the columns handed to it, in the order they come. It is made
// once and never destroyed (its lock and condition stay valid at exit and in a forked child);
// at exit the thread finishes what it holds and stops.
class Releaser {
public:
    static Releaser& instance() {
        static Releaser* const r = new Releaser;
        // Destroyed at exit, before the objects made before the first release.
        static struct AtExit {
            ~AtExit() { r->finish(); }
        } atExit;
        return *r;
    }

    // False when the columns could not be handed over (they are left as they were).
    bool take(std::vector<Column>& columns) {
        // A forked child has a copy of this object, but not its thread.
        if (m_pid != getpid()) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_stop) return false;
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        m_queue.push_back(std::move(columns));
        lock.unlock();
        m_wake.notify_one();
        return true;
    }

private:
    Releaser() = default;

    void finish() {
        g_releaserGone = true;
        if (m_pid != getpid()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }

    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) return;
            std::vector<std::vector<Column>> batch;
            batch.swap(m_queue);
            lock.unlock();
            batch.clear();
            lock.lock();
        }
    }

    const pid_t m_pid = getpid();
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::vector<Column>> m_queue;
    bool m_stop = false;
    std::thread m_thread;
};
} // namespace

void Column::release(std::vector<Column>&& columns) {
    std::vector<Column> gone = std::move(columns);
    columns.clear();
    size_t plain = 0;
    for (const Column& c : gone)
        if (c.m_kind != Kind::Variants) plain += c.size();
    if (plain < kReleaseLater || g_releaserGone) return;
    // QVariants may hold values that belong to this thread: those columns go here.
    std::vector<Column> later;
    later.reserve(gone.size());
    for (Column& c : gone)
        if (c.m_kind != Kind::Variants) later.push_back(std::move(c));
    gone.clear();
    Releaser::instance().take(later); // what it does not take goes here, on return
}

} // namespace dx::mw
