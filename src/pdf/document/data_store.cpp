#include "pdf/document/data_store.h"

#include "base/unicode.h"
#include "pdf/objects/wide_files.h"

namespace quorio::pdf {

DataStore::DataStore() = default;

DataStore::~DataStore() {
    DeleteFile();
}

/// Records keep their file open, so they can still be read when it has lost its name.
void DataStore::DeleteFile() {
    if (HasTempFile()) WideDeleteFile(FTempFileName);
    FTempFileName.clear();
    FFile.reset();
}

bool DataStore::SetTempFileName(std::u16string_view fileName) {
    DeleteFile();
    try {
        // The texts are plain even when the document is encrypted, so they are for the owner's eyes only.
        const std::string name = Utf16ToUtf8(fileName);
        ReplacePrivateFile(name, {});
        FFile = std::make_shared<FileStream>(name, FileMode::Update);
    } catch (const EOSError&) {
        return false;
    }
    FTempFileName = fileName;
    return true;
}

bool DataStore::StoreData(int objNum, std::string_view data) {
    if (!FFile || data.empty()) return false;
    std::string header;
    AppendU32LE(header, objNum);
    AppendU32LE(header, data.size());
    try {
        FFile->SeekToEnd();
        FFile->Write(header);
        const int64_t position = FFile->Position();
        FFile->Write(data);
        FRecords[objNum] = {FFile, position, data.size()};
        return true;
    } catch (const EOSError&) {
        return false;
    }
}

std::string DataStore::GetData(int objNum) const {
    const auto found = FRecords.find(objNum);
    if (found == FRecords.end()) return {};
    const Record& record = found->second;
    std::string data(record.Length, '\0');
    record.File->Seek(record.Position);
    record.File->ReadExactly(AsMutableBytes(data));
    return data;
}

}  // namespace quorio::pdf
