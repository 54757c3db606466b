# Thin wrapper around CMake.  `make run` builds and starts Quorvel with this
# checkout as its root directory; `make test` builds and runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
CMAKE_FLAGS += -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: all setup build run test bench clean

all: build

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/prepare-root.sh "$(CURDIR)"
	./$(BUILD)/quorvel -r "$(CURDIR)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for script in bench/*.sh; do echo "== $$script"; bash $$script $(BUILD) || exit 1; done

clean:
	rm -rf build build-sanitize
