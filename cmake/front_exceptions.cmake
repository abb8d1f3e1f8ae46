# The front ends' calls that still reach a subsystem without a service of its
# own (see torvane_front_exception in modules.cmake). Each line says what the
# front end uses it for; a call that gets its service leaves this list.

# The command line.
torvane_front_exception(cli
  preparation launch  # prepare, and the start-up pass over the installed builds
  github_mods        # mods: GitHub links beside the install service
  community_links    # settings and links
  worlds datapacks packs screenshots  # the listings' records; packs and screenshots
  instances          # the instance records the commands print
  game_builds        # logs, prepare, versions, servers, settings
  runtime_slot       # prepare and server: the running game's slot
  torvane-port-pack minecraft_versions  # the records the commands print
  import             # modpack remove: a port or a registry pack
  native_mods)       # rust and native-cache: the toolchain, its install and removal, and the build cache, under the build lock

# The MCP server.
torvane_front_exception(mcp
  game_tools         # the game's control file, the relay to torvane-ctl
  runtime_slot game_builds)  # the server tools and the session's builds

# The window's program side: its calls and jobs, and the page handlers.
torvane_front_exception(window_jobs
  github_mods instances  # the pages' named calls
  community_links        # the side list's published links
  game_builds runtime_slot self_update  # the play, release and launcher update jobs
  tailscale account  # the sharing jobs: Tailscale's status and API, the token in the credential store
  private_window     # the sign-in code's link in a private window, the browser looked for on the sign-in's thread
  torvane-mods       # each build's API level, for the automatic content updates at start and before play
  native_mods            # the build log view's file
  native_status          # the Mods page's native build panel: the mods turned on against the played build's
  list_steps             # the same panel: the bundles that pin the build's commit
  heads                  # the server page's players' faces from the default skins
  build_import           # the Versions page's imported-build records, read in its size job
  import)                # the modpacks section: a port's rows in the player's words, and its removal
torvane_front_exception(page_handlers
  instances            # the pages' state
  build_import game_builds)  # the page pieces' build imports

# The program's start-up and the back end the window calls.
torvane_front_exception(startup
  data_location relocation  # the data folder settled, and moved, before anything reads it
  account skins      # the sessions swept at start; the window's accounts and offline looks
  instances          # the No AI switch read at start, the instance list handed to the window
  game_builds        # the builds recovered and listed at start, the release trust
  preparation        # the Minecraft folder found for the window's first start
  native_fit tailscale  # the fit caches and the sharing token the window's jobs share
  community_links    # the side list's links, kept for the window
  import             # the modpacks section's removal
  installation uninstall_aside  # the setup, update and uninstall modes of the program
  self_update)       # a staged update applied, its leftovers cleared
