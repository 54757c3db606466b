# Thin wrapper around CMake.  `make run` builds the program and starts it in
# the user's own root directory; `make test` builds and runs every test.
BUILD ?= build
JOBS  ?= $(shell nproc)
# The root directory of `make run`: the user's programs, config.ini and
# screenshots, with the system data of this checkout linked in.
ROOT  ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/quorvel
# What `make run` starts: the program, the module objects it loads and the
# cartridge of the NES example.
RUN_TARGETS = quorvel kivo_module example_cartridge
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

# Configures only for a new build directory (the build itself configures
# again when a CMakeLists.txt changed) and shows the build's output only
# when it fails.
run: setup
	@mkdir -p $(BUILD)
	@{ test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS); } \
	  > $(BUILD)/run.log 2>&1 && \
	  cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS) >> $(BUILD)/run.log 2>&1 || \
	  { cat $(BUILD)/run.log; exit 1; }
	@bash tools/prepare-root.sh "$(ROOT)"
	@echo "Quorvel in $(ROOT)"
	@./$(BUILD)/quorvel -r "$(ROOT)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for script in bench/*.sh; do echo "== $$script"; bash $$script $(BUILD) || exit 1; done

clean:
	rm -rf build build-sanitize
