// Everything the city generator writes, by path under the content folder: the City
// template, its piece templates, the limousine templates, their materials and the
// low-detail meshes of the props. The same generator always gives the same bytes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace citygen {

/// Relative path under content/ (e.g. "templates/City.json") to file text.
std::map<std::string, std::string> GenerateContent();

/// Writes every generated file under `contentRoot`, making folders as needed; false with
/// `error` naming the file that could not be written.
bool WriteContent(const std::filesystem::path& contentRoot, std::string& error);

}  // namespace citygen
