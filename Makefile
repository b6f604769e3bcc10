# Tarnevik one: the two commands of the README are `make run` and `make test`.
BUILD_DIR := build
JOBS := $(shell nproc)
CTEST_JOBS ?= $(JOBS)

.PHONY: deps configure build run test bench fuzz format clean

# The package check is skipped while the package list is the one last found installed.
deps:
	@scripts/install-deps $(BUILD_DIR)/packages-checked

# Configures a build folder that has no build system yet; the build re-runs CMake by itself
# when a CMakeLists.txt changes.
configure:
	@scripts/configure $(BUILD_DIR)

# Everything: the program folder, the tests, the benchmarks and the fuzz targets.
build: configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# Starts the launcher from the program folder (on a display of its own when none is set).
# Only the program folder's targets are built for it.
run: deps configure
	@cmake --build $(BUILD_DIR) --target dist -j$(JOBS)
	@scripts/run-program $(BUILD_DIR)/dist/tarnevik_one

# Every test, under CTest, on a test desktop the harness starts and stops itself.
test: deps build
	@scripts/with-desktop ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(CTEST_JOBS)

bench: deps build
	@scripts/with-desktop scripts/run-benchmarks $(BUILD_DIR)

# The fuzz targets, each for FUZZ_SECONDS; what they find is kept in build/codec-fuzz/keep and
# build/engine-fuzz/keep.
FUZZ_SECONDS ?= 300
fuzz: deps build
	@for target in inflate unzip; do \
		tests/codec/fuzz/run-fuzz $(BUILD_DIR)/codec-fuzz $$target $(FUZZ_SECONDS) $(BUILD_DIR)/codec-fuzz/keep || exit 1; \
	done
	@for target in body_text script_line picture_search upload_body; do \
		tests/codec/fuzz/run-fuzz $(BUILD_DIR)/engine-fuzz $$target $(FUZZ_SECONDS) $(BUILD_DIR)/engine-fuzz/keep || exit 1; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
