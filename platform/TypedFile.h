#pragma once
// A typed file of fixed-size records, with the run time's operations and error codes.
// Each operation leaves a code (0 on success); the checked free functions below raise
// EInOutError for any other code, so callers test every operation at once.

#include "platform/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstring>

class TypedFile {
public:
    TypedFile() = default;
    ~TypedFile();
    TypedFile(const TypedFile &) = delete;
    TypedFile &operator=(const TypedFile &) = delete;

    // Stores the name and marks the variable closed; touches no disk.
    void assign(const QString &fileName);
    // Back to a variable that was never bound (closing it when open).
    void unbind();
    // Opens the existing file for reading and writing at byte 0; closes first when still open.
    int reset(int recordSize);
    // Creates the file (or cuts it to length 0) and opens it; closes first when still open.
    int rewrite(int recordSize);
    int seek(qint64 record);
    int read(void *record)
    {
        const char *bytes = nullptr;
        const int code = readInPlace(&bytes);
        if (code == 0)
            std::memcpy(record, bytes, static_cast<size_t>(m_recSize));
        return code;
    }
    // Reads the next record without copying it: *record points at its bytes in the read-ahead
    // until the next operation on the file. A record outside the read-ahead is read from the disk.
    int readInPlace(const char **record)
    {
        if (!readAheadHolds())
            return readAhead(record);
        *record = m_cache.constData() + (m_pos - m_cacheStart);
        m_pos += m_recSize;
        return 0;
    }
    // True when the record at the position lies in the read-ahead.
    bool readAheadHolds() const
    {
        const qint64 offset = m_pos - m_cacheStart;
        return m_fd >= 0 && offset >= 0 && offset + m_recSize <= m_cache.size();
    }
    int write(const void *record);
    // True when the position is at or past the file's length in bytes (False when not open).
    bool eof(int *code);
    int close();

    bool isOpen() const { return m_fd >= 0; }
    bool isBound() const { return m_bound; }
    const QString &fileName() const { return m_name; }
    int recordSize() const { return m_recSize; }
    qint64 position() const { return m_pos; }

private:
    int openWith(int flags, int recordSize);
    int readAhead(const char **record);
    void dropCache();

    QString m_name;
    bool m_bound = false;
    int m_fd = -1;
    int m_recSize = 0;
    qint64 m_pos = 0;
    qint64 m_size = 0;
    bool m_regular = false; // a regular file, whose length a failed write can put back
    // Read-ahead of the bytes from m_cacheStart on, so a scan does not make a system call per record.
    QByteArray m_cache;
    qint64 m_cacheStart = 0;
};

// Checked operations in the run time's manner.
void AssignFile(TypedFile &f, const QString &fileName);
void Reset(TypedFile &f, int recordSize);
void Rewrite(TypedFile &f, int recordSize);
inline void Seek(TypedFile &f, qint64 record)
{
    if (const int code = f.seek(record))
        InOutCheck(code);
}
template <class Rec>
void Read(TypedFile &f, Rec &rec);
template <class Rec>
void Write(TypedFile &f, const Rec &rec);
inline bool Eof(TypedFile &f)
{
    int code = 0;
    const bool at = f.eof(&code);
    if (code)
        InOutCheck(code);
    return at;
}
void CloseFile(TypedFile &f);

// The next record in the read-ahead, valid until the next operation on the file.
inline const char *ReadInPlace(TypedFile &f)
{
    const char *bytes = nullptr;
    if (const int code = f.readInPlace(&bytes))
        InOutCheck(code);
    return bytes;
}
inline void ReadRecord(TypedFile &f, void *rec, int size)
{
    Q_ASSERT(!f.isOpen() || size == f.recordSize());
    Q_UNUSED(size);
    if (const int code = f.read(rec))
        InOutCheck(code);
}
void WriteRecord(TypedFile &f, const void *rec, int size);

template <class Rec>
void Read(TypedFile &f, Rec &rec)
{
    ReadRecord(f, &rec, static_cast<int>(sizeof(Rec)));
}

template <class Rec>
void Write(TypedFile &f, const Rec &rec)
{
    WriteRecord(f, &rec, static_cast<int>(sizeof(Rec)));
}
