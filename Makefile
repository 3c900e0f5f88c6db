# Thin wrapper over CMake: `make run` and `make test` are the two everyday commands.
BUILD ?= build
JOBS  ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
# Benchmarks and fuzzers build in directories of their own (Release; clang for the fuzzers).
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
# Medians of five repetitions for the ratios.
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
CLANG ?= clang
CLANGXX ?= clang++

.PHONY: all build run test test-requirements bench fuzz fuzz-long install clean soft test-soft \
	aarch64 test-aarch64 uninstall dist test-dist docs-refresh

all: build

# Configures the build folder $(2) (default $(BUILD)) with the flags $(1). A configure that
# fails leaves no cache behind, so the next make configures afresh.
configure = cmake -S . -B $(or $(2),$(BUILD)) -DCMAKE_BUILD_TYPE=Release $(1) $(CMAKE_FLAGS) \
	  || { rm -f $(or $(2),$(BUILD))/CMakeCache.txt; exit 1; }

# The calculator alone: no test framework needed (the tests are configured by `make test`).
$(BUILD)/CMakeCache.txt:
	$(call configure,-DNEWTON_TESTS=OFF)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target newton-calc

run: build
	$(BUILD)/newton-calc

# What the tests need, checked before anything is built: one line naming the packages.
TEST_PACKAGES = cmake:cmake g++:g++ make:make addr2line:binutils tmux:tmux localedef:libc-bin python3:python3
test-requirements:
	@missing=""; \
	for pair in $(TEST_PACKAGES); do \
	  command -v $${pair%%:*} >/dev/null 2>&1 || missing="$$missing $${pair#*:}"; \
	done; \
	[ -f /usr/include/gtest/gtest.h ] || missing="$$missing libgtest-dev"; \
	[ -f /usr/share/i18n/locales/ru_RU ] || missing="$$missing locales"; \
	if [ -n "$$missing" ]; then \
	  echo "make test needs these Debian packages: apt-get install$$missing"; exit 1; \
	fi

# The slow reproducibility check (label release) runs in make test-dist; the documents'
# examples (label documents) show this build's addresses, so only this suite runs them.
test: test-requirements
	@$(call configure,-DNEWTON_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE release

# The variant suites leave out the tests labelled build (they configure and build the
# project once more, which `make test` already checks), documents (whose outputs show the
# default build's addresses) and release: the rest is what a variant changes.
VARIANT_CTEST = --label-exclude 'build|documents|release'

# x86-64 on the software 80-bit arithmetic (the one other processors use), beside the x87 build.
SOFT_BUILD ?= build-soft
soft:
	@$(call configure,-DNEWTON_SOFT_ARITHMETIC=ON -DNEWTON_TESTS=OFF,$(SOFT_BUILD))
	cmake --build $(SOFT_BUILD) -j $(JOBS) --target newton-calc

test-soft: test-requirements
	@$(call configure,-DNEWTON_SOFT_ARITHMETIC=ON -DNEWTON_TESTS=ON,$(SOFT_BUILD))
	cmake --build $(SOFT_BUILD) -j $(JOBS)
	cd $(SOFT_BUILD) && ctest --output-on-failure -j $(JOBS) $(VARIANT_CTEST)

# aarch64 Linux, cross-built (g++-aarch64-linux-gnu); its tests run under qemu-aarch64.
AARCH64_BUILD ?= build-aarch64
AARCH64_TOOLCHAIN = -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
aarch64:
	@$(call configure,$(AARCH64_TOOLCHAIN) -DNEWTON_TESTS=OFF,$(AARCH64_BUILD))
	cmake --build $(AARCH64_BUILD) -j $(JOBS) --target newton-calc

test-aarch64:
	@$(call configure,$(AARCH64_TOOLCHAIN) -DNEWTON_TESTS=ON,$(AARCH64_BUILD))
	cmake --build $(AARCH64_BUILD) -j $(JOBS)
	cd $(AARCH64_BUILD) && ctest --output-on-failure -j $(JOBS) $(VARIANT_CTEST)

# The benchmarks, then the whole-process figure against a minimal C program.
bench:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DNEWTON_BENCH=ON -DNEWTON_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/newton_bench $(BENCH_ARGS)
	$(BENCH_BUILD)/bench/process_bench $(BENCH_BUILD)/newton-calc $(BENCH_BUILD)/bench/minimal_peer

# Every fuzz target for FUZZ_SECONDS seconds (clang, ASan and UBSan, debug lines for traces).
# Warnings stay warnings here: the GCC builds hold them as errors, and clang's set differs.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEWTON_FUZZ=ON -DNEWTON_TESTS=OFF \
	  -DNEWTON_WERROR=OFF \
	  -DCMAKE_C_COMPILER=$(CLANG) -DCMAKE_CXX_COMPILER=$(CLANGXX) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target newton_fuzzers
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A long campaign (not in CI): every fuzz target for FUZZ_LONG_RUNS executions in all,
# shared among FUZZ_LONG_CORES processes; inputs, logs and a summary in fuzz/out/long/.
FUZZ_LONG_RUNS ?= 100000000
FUZZ_LONG_CORES ?= $(JOBS)
fuzz-long:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNEWTON_FUZZ=ON -DNEWTON_TESTS=OFF \
	  -DNEWTON_WERROR=OFF \
	  -DCMAKE_C_COMPILER=$(CLANG) -DCMAKE_CXX_COMPILER=$(CLANGXX) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target newton_fuzzers
	fuzz/long.sh $(FUZZ_BUILD) $(FUZZ_LONG_RUNS) $(FUZZ_LONG_CORES)

# Both honour PREFIX and DESTDIR; uninstall removes what install puts there, as a staged
# install of the same build lists it.
install: build
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix $(PREFIX)

uninstall: build
	@staged=$$(mktemp -d) && \
	DESTDIR="$$staged" cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null && \
	(cd "$$staged" && find . ! -type d | sed 's,^\.,,') | while read -r file; do \
	  rm -f '$(DESTDIR)'"$$file" && echo "removed $(DESTDIR)$$file"; \
	done; rm -rf "$$staged"

# The release files of the last commit in dist/ (packaging/dist.sh says which), built in
# DIST_WORK. Needs debhelper, dpkg-dev, fakeroot, zip and the aarch64 and mingw-w64 cross
# compilers.
DIST_WORK ?= build-dist
dist:
	packaging/dist.sh . dist $(DIST_WORK) $(JOBS)

# make dist here, then in a clone elsewhere: the two compared file by file, and the release
# files checked (lintian, contents, the programs run); slow, so not part of make test.
test-dist: test-requirements dist
	@$(call configure,-DNEWTON_TESTS=ON)
	cd $(BUILD) && NEWTON_DIST_JOBS=$(JOBS) ctest --output-on-failure -L release

# Rewrites the output shown under each `$ ` example of the README and the manual page with
# what this build prints (report addresses change with every change of the code).
docs-refresh: test-requirements
	@$(call configure,-DNEWTON_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS) --target newton-calc refresh_document_examples
	$(BUILD)/tests/documents/refresh_document_examples $(BUILD) README.md newton-calc.1

# Every build tree these targets make: the ones named above and any other build-* folder.
clean:
	rm -rf $(sort $(BUILD) $(SOFT_BUILD) $(AARCH64_BUILD) $(WINDOWS_BUILD) $(BENCH_BUILD) \
	  $(FUZZ_BUILD) $(wildcard build-*))

# The 32-bit Windows console program (build-windows/newton-calc.exe), and its tests under
# wine. Needs g++-mingw-w64-i686, wine and wine32 (and xvfb, xdotool, tmux for the console
# tests).
WINDOWS_BUILD ?= build-windows

.PHONY: windows test-windows

$(WINDOWS_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake $(CMAKE_FLAGS)

windows: $(WINDOWS_BUILD)/CMakeCache.txt
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target newton-calc

# The Linux calculator too: the Windows transcripts are compared with its own.
test-windows: $(WINDOWS_BUILD)/CMakeCache.txt build
	cmake -S . -B $(WINDOWS_BUILD) -DNEWTON_LINUX_PROGRAM=$(abspath $(BUILD))/newton-calc >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The web page (build-web/: any static file server serves it as it is) and the node
# runner build-web/newton-calc.mjs, on the software arithmetic compiled to WebAssembly.
# Needs clang lld wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
# libclang-rt-14-dev-wasm32 binaryen nodejs npm; npm ci brings xterm and the test tools.
WEB_BUILD ?= build-web
WASM_BUILD ?= build-wasm
WEB_PORT ?= 8080

.PHONY: web serve-web test-web bench-web

node_modules/.package-lock.json: package-lock.json
	npm ci --no-audit --no-fund
	@touch $@

web: node_modules/.package-lock.json
	@cmake -S . -B $(WASM_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DNEWTON_TESTS=OFF $(CMAKE_FLAGS) >/dev/null \
	  || { rm -f $(WASM_BUILD)/CMakeCache.txt; exit 1; }
	cmake --build $(WASM_BUILD) -j $(JOBS) --target newton-calc web_fault_probe
	web/build.sh $(WASM_BUILD) $(WEB_BUILD)

serve-web: web
	node web/serve.mjs $(WEB_BUILD) $(WEB_PORT)

# The node runner against the Linux build, the screen tests, lint and format, and both
# browsers (Debian's chromium and firefox-esr); screenshots in $(WEB_BUILD)-artifacts/.
test-web: web build
	node --test web/test/*.test.mjs
	npx eslint web eslint.config.js
	npx prettier --check web eslint.config.js package.json

bench: bench-web
bench-web: web
	node web/bench/web_bench.mjs $(WEB_BUILD)
