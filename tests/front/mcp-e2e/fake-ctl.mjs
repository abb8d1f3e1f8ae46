// A game build's control program stand-in, an SDK server on stdio: it lists
// its own tools `state` and `click` (the launcher offers them as game_state
// and game_click), echoes calls of `state` and cannot reach the game for `click`.
import { Server } from "@modelcontextprotocol/sdk/server/index.js";
import { StdioServerTransport } from "@modelcontextprotocol/sdk/server/stdio.js";
import { CallToolRequestSchema, ListToolsRequestSchema } from "@modelcontextprotocol/sdk/types.js";

const server = new Server({ name: "torvane-ctl", version: "0" }, { capabilities: { tools: {} } });
server.setRequestHandler(ListToolsRequestSchema, async () => ({
  tools: [
    { name: "state", description: "The game's state", inputSchema: { type: "object", properties: {} } },
    { name: "click", description: "Click", inputSchema: { type: "object", properties: {} } },
  ],
}));
server.setRequestHandler(CallToolRequestSchema, async (request) => {
  const { name, arguments: args } = request.params;
  if (name === "click")
    return { isError: true, content: [{ type: "text", text: JSON.stringify({ kind: "connection", error: "refused" }) }] };
  return { content: [{ type: "text", text: JSON.stringify({ called: name, arguments: args }) }] };
});
await server.connect(new StdioServerTransport());
