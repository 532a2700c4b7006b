# make run   - install what is missing, build, and start the program
# make test  - install what is missing, build, and run every test headless
# make bench - build and run the gear-search benchmark
BUILD ?= build
QT_MAJOR ?= 5
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

QT5_PACKAGES := qtbase5-dev
QT6_PACKAGES := qt6-base-dev libgl-dev
PACKAGES := cmake make g++ libbenchmark-dev $(if $(filter 6,$(QT_MAJOR)),$(QT6_PACKAGES),$(QT5_PACKAGES))
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: all deps configure build run test bench clean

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

clean:
	rm -rf $(BUILD)
