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
  desktop_seams      # the server panel's login link opened without crossing to the window
  private_window     # the sign-in code's link in a private window, the browser looked for on the sign-in's thread
  mods_page torvane-mods  # the automatic content updates at start and before play, with each build's API level
  native_mods            # the build log view's file
  native_status          # the Mods page's native build panel: the mods turned on against the played build's
  list_steps             # the same panel: the bundles that pin the build's commit
  heads                  # the server page's players' faces from the default skins
  build_import           # the Versions page's imported-build records, read in its size job
  import)                # the modpacks section: a port's rows in the player's words, and its removal
torvane_front_exception(page_handlers
  instances            # the pages' state
  build_import game_builds)  # the page pieces' build imports
