/*
 * Checks a written zip archive by reading it back: it maps the file, finds the end record from the
 * back, then walks the central directory one entry at a time. For each entry it finds the local
 * header, extracts the data (stored or raw deflate) into a buffer of the declared size, compares
 * its CRC-32 and, for .xml and .rels parts, checks that the root element is closed. The first
 * problem found comes back as a message, and later entries are not looked at. ZipBytes does no
 * bounds check in u16, u32 or at, so the code calls has() on a range before reading inside it.
 */
#include "export/ZipCheck.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <zlib.h>

namespace {

// Record signatures of the end record, a central directory header and a local header; the sizes
// are the fixed parts that come before each record's variable-length name, extra field and
// comment.
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr qsizetype kEndSize = 22;
constexpr qsizetype kCentralSize = 46;
constexpr qsizetype kLocalSize = 30;

struct Entry {
    QString name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 packedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

class ZipBytes {
public:
    ZipBytes(const uchar* data, qsizetype size) : m_data(data), m_size(size) {}
    // True only when the whole range [offset, offset + length) lies inside the mapped bytes; a
    // negative offset or length fails.
    bool has(qint64 offset, qint64 length) const { return offset >= 0 && length >= 0 && offset + length <= m_size; }
    quint16 u16(qint64 offset) const { return qFromLittleEndian<quint16>(m_data + offset); }
    quint32 u32(qint64 offset) const { return qFromLittleEndian<quint32>(m_data + offset); }
    const uchar* at(qint64 offset) const { return m_data + offset; }
    qsizetype size() const { return m_size; }

private:
    const uchar* m_data;
    qsizetype m_size;
};

// Scans backwards from the last place a 22-byte record can start. For a 1000-byte file it tries
// 978 first, down to offset 0, because 978 - 65535 is below zero.
std::optional<qint64> endRecord(const ZipBytes& zip)
{
    // The end record sits at the end, after a comment of at most 65,535 bytes.
    for (qint64 offset = zip.size() - kEndSize; offset >= 0 && offset >= zip.size() - kEndSize - 65535; --offset)
        if (zip.u32(offset) == kEndSignature)
            return offset;
    return std::nullopt;
}

// An XML part cut short (its writer lost the end) does not close its root element.
bool closesItsRoot(const QByteArray& xml)
{
    // Skips "<?" declarations and "<!" comments or doctypes, so that open lands on the root
    // element's start tag.
    qsizetype open = xml.indexOf('<');
    while (open >= 0 && open + 1 < xml.size() && (xml[open + 1] == '?' || xml[open + 1] == '!'))
        open = xml.indexOf('<', open + 1);
    if (open < 0)
        return false;
    qsizetype end = open + 1;
    // The name runs up to whitespace, '/' or '>'. For "<worksheet xmlns=...>" it is "worksheet",
    // so the trimmed text must end with "</worksheet>".
    while (end < xml.size() && !QByteArrayView(" \t\r\n/>").contains(xml[end]))
        ++end;
    const QByteArray name = xml.mid(open + 1, end - open - 1);
    const QByteArray tail = xml.trimmed();
    if (name.isEmpty())
        return false;
    // The other accepted form is a self-closing root with no further '<' after the root's own.
    return tail.endsWith("</" + name + '>') || (tail.endsWith("/>") && tail.indexOf('<', open + 1) < 0);
}

// The inflated part's problem, if any.
std::optional<QString> partProblem(const ZipBytes& zip, const Entry& entry)
{
    // A declared size of zero is reported at once, before any bytes are read.
    if (entry.size == 0)
        return QStringLiteral("部件 %1 是空的").arg(entry.name);
    const qint64 local = entry.localOffset;
    if (!zip.has(local, kLocalSize) || zip.u32(local) != kLocalSignature)
        return QStringLiteral("部件 %1 的位置不对").arg(entry.name);
    // The data starts after the 30-byte local header plus the local header's own name length (at
    // 26) and extra length (at 28), which can differ from the central directory's.
    const qint64 data = local + kLocalSize + zip.u16(local + 26) + zip.u16(local + 28);
    if (!zip.has(data, entry.packedSize))
        return QStringLiteral("部件 %1 不完整").arg(entry.name);
    // The buffer has exactly the declared uncompressed size, and extraction must fill it.
    QByteArray plain(qsizetype(entry.size), Qt::Uninitialized);
    if (entry.method == 0) {
        if (entry.packedSize != entry.size)
            return QStringLiteral("部件 %1 的长度不对").arg(entry.name);
        std::memcpy(plain.data(), zip.at(data), entry.size);
    } else if (entry.method == Z_DEFLATED) {
        z_stream stream{};
        // Negative window bits select raw deflate with no zlib header, which is the form zip
        // entries store.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return QStringLiteral("无法解压部件 %1").arg(entry.name);
        stream.next_in = const_cast<Bytef*>(zip.at(data));
        stream.avail_in = entry.packedSize;
        stream.next_out = reinterpret_cast<Bytef*>(plain.data());
        stream.avail_out = entry.size;
        // Input and output are each given whole, so one Z_FINISH call must end the stream. Output
        // beyond entry.size cannot fit in avail_out and leaves the status short of Z_STREAM_END.
        const int status = inflate(&stream, Z_FINISH);
        const bool whole = status == Z_STREAM_END && stream.total_out == entry.size;
        // The zlib state is released before the result is checked, so both outcomes free it.
        inflateEnd(&stream);
        if (!whole)
            return QStringLiteral("部件 %1 解压失败").arg(entry.name);
    } else {
        return QStringLiteral("部件 %1 的压缩方式未知").arg(entry.name);
    }
    // The CRC-32 of the extracted bytes must equal the one in the central directory entry.
    if (crc32(0L, reinterpret_cast<const Bytef*>(plain.constData()), uInt(plain.size())) != entry.crc)
        return QStringLiteral("部件 %1 的校验和不对").arg(entry.name);
    const bool xml = entry.name.endsWith(QStringLiteral(".xml")) || entry.name.endsWith(QStringLiteral(".rels"));
    if (xml && !closesItsRoot(plain))
        return QStringLiteral("部件 %1 不完整").arg(entry.name);
    return std::nullopt;
}

} // namespace

std::optional<QString> zipProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读回文件（%1）").arg(file.errorString());
    // A file shorter than one end record cannot hold one; endRecord's first candidate needs at
    // least 22 bytes.
    if (file.size() < kEndSize)
        return QStringLiteral("文件不完整");
    // The mapping lasts as long as file is open, so zip and every pointer into it are used only
    // inside this function.
    const uchar* data = file.map(0, file.size());
    if (!data)
        return QStringLiteral("无法读回文件（%1）").arg(file.errorString());
    const ZipBytes zip(data, file.size());
    const auto end = endRecord(zip);
    if (!end)
        return QStringLiteral("文件不是完整的工作簿");
    // In the end record, offset 10 holds the total entry count and offset 16 the offset where the
    // central directory starts.
    const int count = zip.u16(*end + 10);
    qint64 offset = zip.u32(*end + 16);
    if (count == 0)
        return QStringLiteral("工作簿中没有任何部件");
    for (int i = 0; i < count; ++i) {
        if (!zip.has(offset, kCentralSize) || zip.u32(offset) != kCentralSignature)
            return QStringLiteral("工作簿的目录不完整");
        Entry entry;
        // Central header fields: method at 10, CRC at 16, compressed size at 20, uncompressed size
        // at 24, name length at 28 and local header offset at 42, all inside the 46 bytes checked
        // above.
        entry.method = zip.u16(offset + 10);
        entry.crc = zip.u32(offset + 16);
        entry.packedSize = zip.u32(offset + 20);
        entry.size = zip.u32(offset + 24);
        entry.localOffset = zip.u32(offset + 42);
        const quint16 nameLength = zip.u16(offset + 28);
        if (!zip.has(offset + kCentralSize, nameLength))
            return QStringLiteral("工作簿的目录不完整");
        entry.name = QString::fromUtf8(reinterpret_cast<const char*>(zip.at(offset + kCentralSize)), nameLength);
        if (const auto problem = partProblem(zip, entry))
            return problem;
        // The next header follows this one's name, extra field (length at 30) and comment (length
        // at 32).
        offset += kCentralSize + nameLength + zip.u16(offset + 30) + zip.u16(offset + 32);
    }
    return std::nullopt;
}
