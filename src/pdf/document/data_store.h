// A temporary file for the texts of recoded objects, so that a large document need not keep them all in memory.
// It is a run of records: the object number and the length, four bytes each with the low byte first, then the text.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorio {
class Stream;
}

namespace quorio::pdf {

class DataStore {
public:
    DataStore();
    /// Deletes the file.
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    /// Makes a new file of that name, readable by its owner alone, in place of any other; the file of an earlier name
    /// is deleted. When that fails, no name is set and nothing more is stored. What was stored before stays readable
    /// either way, since each record keeps its file open.
    bool SetTempFileName(std::u16string_view fileName);
    bool HasTempFile() const { return !FTempFileName.empty(); }
    const std::u16string& TempFileName() const { return FTempFileName; }

    /// False when there is no file, the data is empty, or it could not be written.
    bool StoreData(int objNum, std::string_view data);
    /// What was stored last under that number, or nothing. Throws `EOSError` when the file cannot be read, and
    /// `EReadError` when it has been cut short behind our back.
    std::string GetData(int objNum) const;

private:
    struct Record {
        std::shared_ptr<Stream> File;
        int64_t Position = 0;
        size_t Length = 0;
    };

    void DeleteFile();

    std::u16string FTempFileName;
    std::shared_ptr<Stream> FFile;
    std::unordered_map<int, Record> FRecords;
};

}  // namespace quorio::pdf
