# make run   - install what is missing, build, and start the program
# make test  - install what is missing, build, and run every test headless
# make bench - build and run the gear-search, alternatives and calculation-note benchmarks
# make test QT_MAJOR=6 BUILD=build-qt6 - the same against Qt 6
# make test-sanitize - every test on an AddressSanitizer and UBSan build
# make fuzz  - fuzz the project load path for FUZZ_SECONDS (clang, libFuzzer)
# make package - the Debian package in $(BUILD), checked with desktop-file-validate,
#                appstreamcli and lintian on what it installs
BUILD ?= build
QT_MAJOR ?= 5
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_OUT ?= fuzz-out
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 10

QT5_PACKAGES := qtbase5-dev libqt5svg5-dev qttranslations5-l10n
QT6_PACKAGES := qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
PACKAGE_TOOLS := dpkg-dev file lintian desktop-file-utils appstream
PACKAGE_ROOT ?= $(BUILD)/package-root
PACKAGES := cmake make g++ libbenchmark-dev poppler-utils $(if $(filter 6,$(QT_MAJOR)),$(QT6_PACKAGES),$(QT5_PACKAGES))
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all deps configure build run test bench test-sanitize fuzz package clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DQT_MAJOR=$(QT_MAJOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/reducer

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/bench_search
	./$(BUILD)/bench/bench_note

test-sanitize:
	$(MAKE) test BUILD=$(SANITIZE_BUILD) CMAKE_FLAGS="$(CMAKE_FLAGS) -DREDUCER_SANITIZE=ON"

# Each run starts from a fresh copy of the seed corpus in $(FUZZ_OUT); what
# the fuzzer finds is left in $(FUZZ_OUT)/artifacts. -timeout reports hangs.
fuzz: EXTRA_PACKAGES += clang libclang-rt-14-dev
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DQT_MAJOR=$(QT_MAJOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DREDUCER_FUZZ=ON -DREDUCER_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_project
	rm -rf $(FUZZ_OUT)
	mkdir -p $(FUZZ_OUT)/corpus $(FUZZ_OUT)/artifacts
	cp fuzz/corpus/* $(FUZZ_OUT)/corpus/
	./$(FUZZ_BUILD)/fuzz/fuzz_project -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	    -detect_leaks=1 -dict=fuzz/project.dict -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_OUT)/artifacts/ $(FUZZ_OUT)/corpus

# The package's files are unpacked into $(PACKAGE_ROOT) and checked there.
package: EXTRA_PACKAGES += $(PACKAGE_TOOLS)
package: build
	rm -f $(BUILD)/reducer_*.deb
	cd $(BUILD) && cpack -G DEB
	rm -rf $(PACKAGE_ROOT)
	dpkg-deb -x $(BUILD)/reducer_*.deb $(PACKAGE_ROOT)
	desktop-file-validate $(PACKAGE_ROOT)/usr/share/applications/*.desktop
	appstreamcli validate --no-net $(PACKAGE_ROOT)/usr/share/metainfo/*.metainfo.xml
	lintian --fail-on error $(BUILD)/reducer_*.deb
	dpkg-deb --contents $(BUILD)/reducer_*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(FUZZ_OUT)
