# The two commands a newcomer types: `make run` and `make test`.
PRESET := $(if $(CI),ci,default)
BUILD_DIR := build
JOBS ?= 2
RUN_DIR := run

.PHONY: all deps configure build test test-asan run run-ovrix bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole suite again, built for AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_DIR := build-asan
test-asan: deps
	@cmake --preset asan $(if $(CI),-DQCM_WERROR=ON) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# The player starts in run/, a working folder holding the sample questionnaires;
# results of its runs land there too ("bilan.qcm" beside each questionnaire).
# A start menu listing the samples is written there once, so the list shows at once.
run: build
	@mkdir -p $(RUN_DIR) && cp -n data/samples/* $(RUN_DIR)/ 2>/dev/null || true
	@test -e $(RUN_DIR)/Velto.ini || { \
	  printf '[ Menu de d\351marrage de Testivo]\r\nVALIDITE : VRAI\r\nFERMETURE : FAUX\r\n'; \
	  n=0; for f in data/samples/*.txt; do n=$$((n+1)); [ $$n -le 10 ] && \
	    printf '%s {%s}\r\n' "$$(head -n 1 $$f | tr -d '\r')" "$$(basename $$f)"; done; \
	  while [ $$n -lt 10 ]; do n=$$((n+1)); printf ' {}\r\n'; done; \
	} > $(RUN_DIR)/Velto.ini
	@cd $(RUN_DIR) && $(CURDIR)/$(BUILD_DIR)/bin/testivo

run-ovrix: build
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && $(CURDIR)/$(BUILD_DIR)/bin/ovrix

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR) build-release
